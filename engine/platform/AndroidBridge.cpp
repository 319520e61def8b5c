/*
 * Imitates calls into Java with tables of std::function looked up by name. A caller finds a class
 * in the shared registry, then calls its statics, reads its fields or makes objects whose methods
 * work the same way. A failed lookup comes back as an AndroidResult holding Java-style exception
 * text instead of a C++ exception, so callers check ok() or As(). Nothing here takes a lock.
 */
#include "engine/platform/AndroidBridge.h"

namespace hc {

namespace {
// Built on first use, so classes can be registered even during static initialization. The
// transparent std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, std::shared_ptr<AndroidClass>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<AndroidClass>, std::less<>> classes;
  return classes;
}

// For example, "Field", "x" and "A" give "java.lang.NoSuchFieldError: no x in class A".
std::string NoSuch(std::string_view what, std::string_view name, std::string_view cls) {
  return "java.lang.NoSuch" + std::string(what) + "Error: no " + std::string(name) + " in class " +
         std::string(cls);
}
}  // namespace

void AndroidObject::DefineMethod(std::string name, AndroidMethod method) {
  methods_[std::move(name)] = std::move(method);
}

AndroidResult AndroidObject::Call(std::string_view method, const AndroidArgs& args) const {
  auto it = methods_.find(method);
  if (it == methods_.end()) return AndroidResult::Error(NoSuch("Method", method, className_));
  return it->second(args);
}

void AndroidClass::DefineStaticMethod(std::string name, AndroidMethod method) {
  statics_[std::move(name)] = std::move(method);
}

void AndroidClass::SetStaticField(std::string name, AndroidValue value) {
  fields_[std::move(name)] = std::move(value);
}

void AndroidClass::DefineConstructor(AndroidMethod constructor) {
  constructor_ = std::move(constructor);
}

AndroidResult AndroidClass::CallStatic(std::string_view method, const AndroidArgs& args) const {
  auto it = statics_.find(method);
  if (it == statics_.end()) return AndroidResult::Error(NoSuch("Method", method, name_));
  return it->second(args);
}

AndroidResult AndroidClass::GetStatic(std::string_view field) const {
  auto it = fields_.find(field);
  if (it == fields_.end()) return AndroidResult::Error(NoSuch("Field", field, name_));
  return {it->second, {}};
}

AndroidResult AndroidClass::NewObject(const AndroidArgs& args) const {
  if (!constructor_) return AndroidResult::Error(NoSuch("Method", "constructor", name_));
  AndroidResult made = constructor_(args);
  // An error from the constructor passes through unchanged. A success must hold a non-null object:
  // another type makes As() return nullopt, which value_or turns into the same null as an empty
  // pointer.
  if (made.ok() && !made.As<AndroidObjectPtr>().value_or(nullptr))
    return AndroidResult::Error("java.lang.InstantiationException: the constructor of " + name_ +
                                " returned no object");
  return made;
}

// The caller shares ownership, so a class it has found outlives being replaced or cleared from the
// registry.
std::shared_ptr<AndroidClass> AndroidBridge::FindClass(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

AndroidResult AndroidBridge::CurrentActivity() {
  auto player = FindClass(kPlayerClass);
  if (!player)
    return AndroidResult::Error("java.lang.ClassNotFoundException: " + std::string(kPlayerClass));
  // A registered class without the activity field still gives an error, the NoSuchField one from
  // GetStatic.
  return player->GetStatic(kActivityField);
}

void AndroidBridge::RegisterClass(std::shared_ptr<AndroidClass> cls) {
  if (!cls) return;
  std::string name = cls->name();
  Registry()[std::move(name)] = std::move(cls);
}

void AndroidBridge::ClearClasses() { Registry().clear(); }

}  // namespace hc
