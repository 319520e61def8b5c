#pragma once
// The one reader of the game's data files (scenes, templates, controllers, tables): every problem
// is logged with the file and the field it is in ("assets/anim/doduze.json: states[2].clip.length:
// expected a number"), and the reader keeps going so one load reports all of them.

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace hc {

using Json = nlohmann::json;

class DataReader {
 public:
  explicit DataReader(std::string source) : source_(std::move(source)) {}

  const std::string& source() const { return source_; }
  int errors() const { return errors_; }
  bool ok() const { return errors_ == 0; }

  // The whole file as text; an error when it cannot be read.
  std::optional<std::string> ReadFile(const std::string& path);
  // The document; an error (with the parser's line and column) when it is not JSON or not an
  // object at the top.
  std::optional<Json> Parse(std::string_view text);

  // "file: field: problem", or "file: problem" for the file as a whole (an empty field).
  template <typename... Parts>
  void Error(std::string_view field, const Parts&... parts) {
    ++errors_;
    Log::Error(source_, ": ", field, field.empty() ? "" : ": ", parts...);
  }
  template <typename... Parts>
  void Warning(std::string_view field, const Parts&... parts) {
    Log::Warning(source_, ": ", field, field.empty() ? "" : ": ", parts...);
  }

  // Field readers. `at` is the path of `object` ("states[2]"); a missing optional field gives
  // nothing without a complaint, a missing required one or a value of the wrong type an error.
  std::optional<float> Number(const Json& object, std::string_view at, const char* key,
                              bool required = false);
  std::optional<int> Integer(const Json& object, std::string_view at, const char* key,
                             bool required = false);
  std::optional<bool> Boolean(const Json& object, std::string_view at, const char* key,
                              bool required = false);
  std::optional<std::string> String(const Json& object, std::string_view at, const char* key,
                                    bool required = false);
  // [x, y, z]
  std::optional<Vector3> Vec3(const Json& object, std::string_view at, const char* key,
                              bool required = false);
  const Json* Array(const Json& object, std::string_view at, const char* key,
                    bool required = false);
  const Json* Object(const Json& object, std::string_view at, const char* key,
                     bool required = false);
  // Calls fn(item, itemPath) for each entry of the list `key`; an entry that is not an object is
  // an error and skipped. The list's length, or nothing when it is missing or not a list.
  template <typename Fn>
  std::optional<size_t> ForEachObject(const Json& object, std::string_view at, const char* key,
                                      bool required, Fn&& fn) {
    const Json* list = Array(object, at, key, required);
    if (!list) return std::nullopt;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string itemAt = Item(at, key, i);
      if ((*list)[i].is_object())
        fn((*list)[i], itemAt);
      else
        Error(itemAt, "expected an object {...}");
    }
    return list->size();
  }
  // The file's text and its document in one (an error for either when it fails).
  std::optional<Json> ReadDocument(const std::string& path);
  // After reading: false when there were errors, with a closing line saying what that means.
  bool Finish(std::string_view consequence);
  // Fills a fresh T from the document; after any error, logs `consequence` and gives a second,
  // empty T instead. `fill(T&, const Json*)` runs for both, with no document for the empty one,
  // so it can set what every T carries (the source name).
  template <typename T, typename Fill>
  std::shared_ptr<const T> FillOrEmpty(const std::optional<Json>& root,
                                       std::string_view consequence, Fill fill) {
    auto out = std::make_shared<T>();
    fill(*out, root ? &*root : nullptr);
    if (Finish(consequence)) return out;
    auto empty = std::make_shared<T>();
    fill(*empty, nullptr);
    return empty;
  }

  // Warns about keys outside `known` (a misspelt "exitTme" would otherwise be ignored silently).
  void CheckKeys(const Json& object, std::string_view at,
                 std::initializer_list<std::string_view> known);

  static std::string Field(std::string_view at, std::string_view key);
  static std::string Item(std::string_view at, std::string_view key, size_t index);

 private:
  const Json* Member(const Json& object, std::string_view at, const char* key, bool required);
  // The member when `check` accepts it; an error naming what was `expected` when not.
  template <typename Check>
  const Json* Typed(const Json& object, std::string_view at, const char* key, bool required,
                    Check check, const char* expected);

  std::string source_;
  int errors_ = 0;
};

}  // namespace hc
