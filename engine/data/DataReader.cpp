/*
 * Reads data files from permitted folders, parses them as JSON and hands out typed values, logging
 * what is wrong and where. A document passes through ReadFile, which settles type, location and
 * size before opening anything, and then Parse, which measures nesting before the library builds
 * its tree. The field readers lean on Member for presence and Typed for type, and give nothing
 * back when either objects. Errors add up in the reader until Finish turns the count into a
 * verdict, while the list of extra folders is static and shared by all readers.
 */
#include "engine/data/DataReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/platform/AssetDirectory.h"

namespace hc {
namespace {

// The library's DOM builder, keeping the parser's message instead of throwing it.
struct QuietDomParser : nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  // The false turns off the base class's exceptions. sax_parse takes the handler's type as a
  // template argument, so the parse_error below is picked without being virtual.
  explicit QuietDomParser(Json& root) : Base(root, false) {}
  std::string message;
  // A template because the library reports more than one exception type here: a syntax error, or
  // an out-of-range number such as 1e999. Returning false ends the parse.
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    message = ex.what();
    return false;
  }
};

namespace fs = std::filesystem;

// The line on which lists and objects in `text` first nest deeper than `limit`, or 0 when they
// never do. Brackets inside texts do not count; a text's escapes are skipped over.
size_t LineNestingTooDeep(std::string_view text, int limit) {
  int depth = 0;
  size_t line = 1;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inText) {
      // Skipping the escaped character keeps \" from ending the text early, which would make
      // brackets later in it count as nesting.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, [[1]] passes, while the third bracket of [[[1]]] returns its line.
      // Lines count from 1, which leaves 0 free to mean "within the limit".
      if (++depth > limit) return line;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Surplus closing brackets do not take the depth below zero; whether brackets match is left
      // to the parser.
      --depth;
    }
  }
  return 0;
}

// Nothing locks this list, so a folder must not be added or removed while another thread reads
// files.
std::vector<fs::path>& ExtraFolders() {
  static std::vector<fs::path> folders;
  return folders;
}

// `file` (already resolved) lies inside `folder`, or is it.
bool Inside(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  // The folder is resolved like the file, so both sides are compared with links followed. A folder
  // that does not exist contains nothing.
  fs::path root = fs::canonical(folder, ec);
  if (ec) return false;
  // Compared by whole components: /data does not take in /database/x, whose relative path begins
  // with "..". The folder itself gives ".", which passes.
  fs::path rel = file.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

const char* KindName(DataKind kind) {
  switch (kind) {
    case DataKind::Text:
      return "data";
    case DataKind::Image:
      return "image";
    case DataKind::Sound:
      return "sound";
  }
  return "data";
}

}  // namespace

size_t DataReader::MaxBytes(DataKind kind) {
  // Shifting by 20 multiplies by 1,048,576, so 16 becomes 16,777,216 bytes. The limit is
  // inclusive, since ReadFile refuses only larger files.
  switch (kind) {
    case DataKind::Text:
      return size_t{16} << 20;  // the largest scene is well under 1 MB
    case DataKind::Image:
      return size_t{64} << 20;  // a 4096 x 4096 RGBA image, uncompressed
    case DataKind::Sound:
      return size_t{64} << 20;  // about six minutes of stereo 44.1 kHz 16-bit WAV
  }
  return 0;
}

void DataReader::AllowFolder(const fs::path& folder) {
  if (folder.empty()) return;
  auto& folders = ExtraFolders();
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

// Paths are compared as spelled, so "data" and "./data" are separate entries and removal needs the
// spelling given to AllowFolder.
void DataReader::DisallowFolder(const fs::path& folder) {
  auto& folders = ExtraFolders();
  folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}

std::vector<fs::path> DataReader::AllowedFolders() {
  std::vector<fs::path> out{AssetDirectory::Get()};
  out.insert(out.end(), ExtraFolders().begin(), ExtraFolders().end());
  return out;
}

std::string DataReader::DisplayName(const fs::path& file) {
  std::error_code ec;
  // Lexically, so that a link in the folder keeps its own name.
  const fs::path assets = fs::absolute(AssetDirectory::Get(), ec).lexically_normal();
  // A failure in either step leaves ec set, and the path is then returned as it was given.
  const fs::path full = ec ? fs::path() : fs::absolute(file, ec).lexically_normal();
  if (!ec && !full.empty()) {
    // With the asset folder at /g/data, /g/data/a/../b.json becomes "assets/b.json", whatever the
    // folder is really called. A path leading out starts with ".." and keeps its own spelling.
    const fs::path rel = full.lexically_relative(assets);
    if (!rel.empty() && *rel.begin() != ".." && rel != ".")
      return (fs::path("assets") / rel).generic_string();
  }
  return file.string();
}

std::optional<std::string> DataReader::ReadFile(const fs::path& path, DataKind kind,
                                                std::string_view field) {
  if (path.empty()) {
    Error(field, "no file named");
    return std::nullopt;
  }
  // A file named by an entry is quoted; the file the lines are about goes without.
  const std::string named = field.empty() ? "" : "'" + path.string() + "': ";
  std::error_code ec;
  // The type is settled before anything is opened, because opening a pipe can block. It also comes
  // before canonical, which fails on a missing file and would hide the plainer message.
  const fs::file_status status = fs::status(path, ec);
  // A missing file is let through here so that it gets its own line below.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    Error(field, named, "cannot be reached (", ec.message(), ")");
    return std::nullopt;
  }
  if (!fs::exists(status)) {
    Error(field, named, "no such file");
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    Error(field, named, "a folder, not a file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    Error(field, named, "not a regular file (a device, a pipe or a socket); not read");
    return std::nullopt;
  }
  // Links are followed first, so a link inside the folder cannot lead out of it.
  const fs::path real = fs::canonical(path, ec);
  bool allowed = false;
  if (!ec)
    for (const fs::path& folder : AllowedFolders()) allowed = allowed || Inside(real, folder);
  if (!allowed) {
    Error(field, named, "outside the asset folder '", AssetDirectory::Get().string(),
          "' and the folders allowed beside it; not read");
    return std::nullopt;
  }
  const uintmax_t size = fs::file_size(real, ec);
  const size_t cap = MaxBytes(kind);
  if (ec || size > cap) {
    Error(field, named, ec ? 0 : size, " bytes, more than the ", cap, " a ", KindName(kind),
          " file may hold; not read");
    return std::nullopt;
  }
  std::ifstream in(real, std::ios::binary);
  // A file that shrinks after its size was taken falls short and is refused; one that grows is cut
  // at the measured size. An empty file reads as empty text, and Parse then rejects it.
  std::string bytes(static_cast<size_t>(size), '\0');
  if (in) in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    Error(field, named, "cannot be read");
    return std::nullopt;
  }
  return bytes;
}

std::optional<Json> DataReader::Parse(std::string_view text) {
  // Done on the raw text because the parse itself is what deep nesting would endanger.
  if (const size_t line = LineNestingTooDeep(text, kMaxNesting)) {
    Error("", "lists and objects nest more than ", kMaxNesting, " deep (at line ", line,
          "); not read");
    return std::nullopt;
  }
  Json root;
  QuietDomParser sax(root);
  if (!Json::sax_parse(text, &sax) || !sax.message.empty()) {
    Error("", "not valid JSON (", sax.message, ")");
    return std::nullopt;
  }
  // The field readers look members up by key, so a list or a bare value at the top would give them
  // nothing to find.
  if (!root.is_object()) {
    Error("", "expected an object at the top of the file");
    return std::nullopt;
  }
  return root;
}

// Whichever step fails has already logged its error, so callers need not add one.
std::optional<Json> DataReader::ReadDocument(const fs::path& path) {
  auto text = ReadFile(path);
  return text ? Parse(*text) : std::nullopt;
}

// Counts errors since the reader was made, not since the last document; warnings do not affect the
// result.
bool DataReader::Finish(std::string_view consequence) {
  // The problems were the errors; this says what the game does about them.
  if (errors_ > 0) Log::Warning(source_, ": ", errors_, " error(s); ", consequence);
  return errors_ == 0;
}

// Field("states[2]", "clip") gives "states[2].clip"; with an empty path it gives just "clip".
std::string DataReader::Field(std::string_view at, std::string_view key) {
  std::string out(at);
  if (!out.empty()) out += '.';
  out += key;
  return out;
}

std::string DataReader::Item(std::string_view at, std::string_view key, size_t index) {
  return Field(at, key) + "[" + std::to_string(index) + "]";
}

const Json* DataReader::Member(const Json& object, std::string_view at, const char* key,
                               bool required) {
  auto it = object.find(key);
  // An explicit null counts as absent: silent for an optional field, "missing" for a required one.
  // The pointer returned leads into the document, so it lasts no longer than that.
  if (it == object.end() || it->is_null()) {
    if (required) Error(Field(at, key), "missing");
    return nullptr;
  }
  return &*it;
}

template <typename Check>
const Json* DataReader::Typed(const Json& object, std::string_view at, const char* key,
                              bool required, Check check, const char* expected) {
  // Member has already dealt with absence, so a null here skips the check and no second error is
  // logged.
  const Json* v = Member(object, at, key, required);
  if (v && !check(*v)) {
    Error(Field(at, key), expected);
    return nullptr;
  }
  return v;
}

std::optional<float> DataReader::Number(const Json& object, std::string_view at, const char* key,
                                        bool required) {
  const Json* v = Typed(
      object, at, key, required, [](const Json& j) { return j.is_number(); }, "expected a number");
  if (!v) return std::nullopt;
  // The test follows the conversion because 1e39 is a finite double but overflows to infinity as a
  // float.
  float f = v->get<float>();
  if (std::isfinite(f)) return f;
  Error(Field(at, key), "expected a finite number");
  return std::nullopt;
}

std::optional<int> DataReader::Integer(const Json& object, std::string_view at, const char* key,
                                       bool required) {
  const Json* v = Typed(
      object, at, key, required, [](const Json& j) { return j.is_number_integer(); },
      "expected a whole number");
  if (!v) return std::nullopt;
  // The library treats 3.0 as a floating number, so it is refused above. 3000000000 is whole but
  // does not fit an int, so it is refused here.
  auto i = v->get<int64_t>();
  if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
  Error(Field(at, key), "number out of range");
  return std::nullopt;
}

std::optional<bool> DataReader::Boolean(const Json& object, std::string_view at, const char* key,
                                        bool required) {
  const Json* v = Typed(
      object, at, key, required, [](const Json& j) { return j.is_boolean(); },
      "expected true or false");
  return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

std::optional<std::string> DataReader::String(const Json& object, std::string_view at,
                                              const char* key, bool required) {
  const Json* v = Typed(
      object, at, key, required, [](const Json& j) { return j.is_string(); }, "expected a text");
  return v ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
}

std::optional<Vector3> DataReader::Vec3(const Json& object, std::string_view at, const char* key,
                                        bool required) {
  auto isVector = [](const Json& j) {
    // The size is tested first because indexing a constant list past its end is undefined.
    return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() &&
           j[2].is_number();
  };
  const Json* v = Typed(object, at, key, required, isVector, "expected three numbers [x, y, z]");
  if (!v) return std::nullopt;
  Vector3 out((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
  if (std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z)) return out;
  Error(Field(at, key), "expected finite numbers");
  return std::nullopt;
}

const Json* DataReader::Array(const Json& object, std::string_view at, const char* key,
                              bool required) {
  return Typed(
      object, at, key, required, [](const Json& j) { return j.is_array(); },
      "expected a list [...]");
}

const Json* DataReader::Object(const Json& object, std::string_view at, const char* key,
                               bool required) {
  return Typed(
      object, at, key, required, [](const Json& j) { return j.is_object(); },
      "expected an object {...}");
}

void DataReader::CheckKeys(const Json& object, std::string_view at,
                           std::initializer_list<std::string_view> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || k == it.key();
    // A warning rather than an error, so unknown keys do not make Finish return false.
    // FieldTable::ReadObject is stricter and logs an error for them.
    if (!found) Warning(Field(at, it.key()), "unknown field, ignored");
  }
}

}  // namespace hc
