#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hc {

class AndroidObject;
using AndroidObjectPtr = std::shared_ptr<AndroidObject>;

// What crosses the bridge: Java's plain values, strings and object references.
using AndroidValue =
    std::variant<std::monostate, bool, int, int64_t, float, double, std::string, AndroidObjectPtr>;

// The outcome of a call across the bridge: a value, or the text of the Java exception it raised.
struct AndroidResult {
  AndroidValue value;
  std::string error;

  static AndroidResult Error(std::string text) { return {std::monostate{}, std::move(text)}; }
  bool ok() const { return error.empty(); }
  // The value when the call succeeded and returned a T.
  template <typename T>
  std::optional<T> As() const {
    if (!ok()) return std::nullopt;
    if (const T* v = std::get_if<T>(&value)) return *v;
    return std::nullopt;
  }
};

using AndroidArgs = std::vector<AndroidValue>;
using AndroidMethod = std::function<AndroidResult(const AndroidArgs&)>;

// An instance of an Android class. Its methods are looked up by name at call time, as Java
// reflection does; a name it lacks answers with a NoSuchMethodError.
class AndroidObject {
 public:
  explicit AndroidObject(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }

  void DefineMethod(std::string name, AndroidMethod method);
  AndroidResult Call(std::string_view method, const AndroidArgs& args = {}) const;

 private:
  std::string className_;
  std::map<std::string, AndroidMethod, std::less<>> methods_;
};

// An Android class found by name: static methods and fields, and a constructor.
class AndroidClass {
 public:
  explicit AndroidClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void DefineStaticMethod(std::string name, AndroidMethod method);
  void SetStaticField(std::string name, AndroidValue value);
  void DefineConstructor(AndroidMethod constructor);

  AndroidResult CallStatic(std::string_view method, const AndroidArgs& args = {}) const;
  AndroidResult GetStatic(std::string_view field) const;
  // A new instance; the constructor must return an object.
  AndroidResult NewObject(const AndroidArgs& args = {}) const;

 private:
  std::string name_;
  std::map<std::string, AndroidMethod, std::less<>> statics_;
  std::map<std::string, AndroidValue, std::less<>> fields_;
  AndroidMethod constructor_;
};

// The way to Android classes by name. The desktop has none, so every lookup answers null and the
// callers take their fallback. An Android port registers its JNI-backed classes here; tests
// register doubles.
class AndroidBridge {
 public:
  // The class the running activity is read from, through its static field kActivityField.
  static constexpr std::string_view kPlayerClass = "org.housecat.app.HousecatActivity";
  static constexpr std::string_view kActivityField = "currentActivity";

  static std::shared_ptr<AndroidClass> FindClass(std::string_view name);
  // The running activity, or an error result when there is none (always on the desktop).
  static AndroidResult CurrentActivity();

  // A class registered under a name that is already taken replaces it.
  static void RegisterClass(std::shared_ptr<AndroidClass> cls);
  static void ClearClasses();
};

}  // namespace hc
