#pragma once
// The one reader of the game's data files (scenes, templates, controllers, tables): every problem
// is logged with the file and the field it is in ("assets/anim/doduze.json: states[2].clip.length:
// expected a number"), and the reader keeps going so one load reports all of them.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace hc {

using Json = nlohmann::json;

// What a file holds, which sets how large it may be: a whole file is read into memory, so a
// mistaken name (a disc image, /dev/zero) must not exhaust it.
enum class DataKind { Text, Image, Sound };

class DataReader {
 public:
  explicit DataReader(std::string source) : source_(std::move(source)) {}
  // A reader whose lines name `file` as the player sees it: "assets/physics/layers.json" for a
  // file in the asset folder, the path as given otherwise.
  static DataReader ForFile(const std::filesystem::path& file) {
    return DataReader(DisplayName(file));
  }

  const std::string& source() const { return source_; }
  int errors() const { return errors_; }
  bool ok() const { return errors_ == 0; }
  // Every error line so far, whole ("file: field: what is wrong").
  const std::vector<std::string>& problems() const { return problems_; }

  // The whole file; one error line (on `field`, or on the file itself) and nothing when it cannot
  // be read safely: an empty or missing path, a folder, a device or anything else that is not a
  // regular file, a file outside the allowed folders, or one larger than its kind allows.
  std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                      DataKind kind = DataKind::Text, std::string_view field = "");
  // The document; an error (with the parser's line and column) when it is not JSON, not an
  // object at the top, or nests lists and objects deeper than kMaxNesting.
  std::optional<Json> Parse(std::string_view text);

  // How deep lists and objects may nest in a data file. The deepest real file (a character
  // template's body parts) nests 24 levels; a file far deeper is hostile, and the JSON library
  // and the loaders walk nesting by recursion, so such a file is refused before it is parsed.
  static constexpr int kMaxNesting = 256;

  // "file: field: problem", or "file: problem" for the file as a whole (an empty field).
  template <typename... Parts>
  void Error(std::string_view field, const Parts&... parts) {
    ++errors_;
    std::ostringstream line;
    ((line << source_ << ": " << field << (field.empty() ? "" : ": ")) << ... << parts);
    problems_.push_back(line.str());
    Log::Error(problems_.back());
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
  // A list file, {"<key>": [{...}, ...]} and nothing else at the top: fn(entry, entryPath) for
  // each entry. False when the file or its list cannot be read.
  template <typename Fn>
  bool ForEachEntry(const std::filesystem::path& path, const char* key, Fn&& fn) {
    const std::optional<Json> doc = ReadDocument(path);
    if (!doc) return false;
    CheckKeys(*doc, "", {key});
    return ForEachObject(*doc, "", key, true, std::forward<Fn>(fn)).has_value();
  }
  // The file's text and its document in one (an error for either when it fails).
  std::optional<Json> ReadDocument(const std::filesystem::path& path);
  // After reading: false when there were errors, with a closing warning saying what that means.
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

  // Files are read only from the asset folder and the folders allowed here: the data folder, a
  // folder the player named on the command line. Allowing one twice keeps one entry.
  static void AllowFolder(const std::filesystem::path& folder);
  static void DisallowFolder(const std::filesystem::path& folder);
  // The asset folder first, then the allowed ones, as they were given.
  static std::vector<std::filesystem::path> AllowedFolders();
  // The most bytes a file of the kind may hold.
  static size_t MaxBytes(DataKind kind);
  static std::string DisplayName(const std::filesystem::path& file);

 private:
  const Json* Member(const Json& object, std::string_view at, const char* key, bool required);
  // The member when `check` accepts it; an error naming what was `expected` when not.
  template <typename Check>
  const Json* Typed(const Json& object, std::string_view at, const char* key, bool required,
                    Check check, const char* expected);

  std::string source_;
  int errors_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace hc
