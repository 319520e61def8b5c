/*
 * Reads JSON files and their fields, turning each problem into a logged error with the field's
 * path instead of an exception. ReadDocument chains ReadFile and Parse; the field readers then go
 * through Typed, which finds the value with Member and tests its type. A failed read gives nothing
 * and raises the error count, so the caller can carry on with a default and ask Finish at the end
 * whether the result is usable.
 */
#include "engine/scene/DataReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace hc {
namespace {

// The library's DOM builder, keeping the parser's message instead of throwing it.
struct QuietDomParser : nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  // The false turns off the library's own throwing.
  explicit QuietDomParser(Json& root) : Base(root, false) {}
  std::string message;
  // Hides the base's function rather than overriding it. That works because sax_parse is a
  // template on the handler's type and so calls this one; returning false ends the parse.
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    message = ex.what();
    return false;
  }
};

}  // namespace

std::optional<std::string> DataReader::ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, with no line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Error("", "cannot open the file");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<Json> DataReader::Parse(std::string_view text) {
  Json root;
  QuietDomParser sax(root);
  if (!Json::sax_parse(text, &sax) || !sax.message.empty()) {
    Error("", "not valid JSON (", sax.message, ")");
    return std::nullopt;
  }
  // The field readers look members up by key, so a list or a bare value at the top is refused
  // here.
  if (!root.is_object()) {
    Error("", "expected an object at the top of the file");
    return std::nullopt;
  }
  return root;
}

std::optional<Json> DataReader::ReadDocument(const std::string& path) {
  auto text = ReadFile(path);
  return text ? Parse(*text) : std::nullopt;
}

bool DataReader::Finish(std::string_view consequence) {
  // Warnings are not counted, so a file with nothing worse than unknown keys still passes.
  if (errors_ > 0) Log::Error(source_, ": ", errors_, " error(s); ", consequence);
  return errors_ == 0;
}

std::string DataReader::Field(std::string_view at, std::string_view key) {
  std::string out(at);
  // "clip" and "sheet" give "clip.sheet"; at the top of the file the path is empty and the key
  // stands alone.
  if (!out.empty()) out += '.';
  out += key;
  return out;
}

std::string DataReader::Item(std::string_view at, std::string_view key, size_t index) {
  // An empty path, "states" and 2 give "states[2]".
  return Field(at, key) + "[" + std::to_string(index) + "]";
}

const Json* DataReader::Member(const Json& object, std::string_view at, const char* key,
                               bool required) {
  auto it = object.find(key);
  // An explicit null counts as missing, so an optional field can be switched off by writing null.
  if (it == object.end() || it->is_null()) {
    if (required) Error(Field(at, key), "missing");
    return nullptr;
  }
  // Points into the caller's document, which must outlive the result.
  return &*it;
}

template <typename Check>
const Json* DataReader::Typed(const Json& object, std::string_view at, const char* key,
                              bool required, Check check, const char* expected) {
  // Null comes back both for an absent optional field and for a wrong type; the error count alone
  // tells them apart.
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
  float f = v->get<float>();
  // A value such as 1e39 is a valid JSON number but too large for a float, so it is tested after
  // the conversion.
  if (std::isfinite(f)) return f;
  Error(Field(at, key), "expected a finite number");
  return std::nullopt;
}

std::optional<int> DataReader::Integer(const Json& object, std::string_view at, const char* key,
                                       bool required) {
  // A number written with a fraction part is refused, even 24.0, since the parser stores it as
  // floating point.
  const Json* v = Typed(
      object, at, key, required, [](const Json& j) { return j.is_number_integer(); },
      "expected a whole number");
  if (!v) return std::nullopt;
  // Read wide first so that 3000000000 is reported rather than cut down to an int.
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
    // The size test comes first, so the three items exist by the time they are indexed.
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
  // Unknown keys only warn: the document still loads, and the message carries the full path of the
  // key.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || k == it.key();
    if (!found) Warning(Field(at, it.key()), "unknown field, ignored");
  }
}

}  // namespace hc
