/*
 * Turns JSON values into members of C++ objects and checks them on the way. FieldTable::ReadObject
 * goes through a table of fields, tests each value against the field's limits and passes it to
 * that field's reader; the functions in the fields namespace read the basic kinds of value. The
 * ones that return bool leave their output untouched when they return false. Links to other
 * objects are queued in the context as callbacks, since their targets are looked up later. Pointer
 * readers, the asset name check and the layer lookup are static hooks that must be set before the
 * reading that needs them.
 */
#include "engine/data/Fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/data/ComponentCatalogue.h"

namespace hc {
namespace {

// Created on first use, so readers can be registered from static initialisers in whatever order
// those run.
std::unordered_map<std::type_index, AssetPointerReader>& PointerReaders() {
  static std::unordered_map<std::type_index, AssetPointerReader> readers;
  return readers;
}
// While this is null, any asset name is accepted. The layer lookup below works the other way
// round: while it is null, each layer name is refused as unknown.
AssetNameCheck nameCheck = nullptr;
LayerLookup layerLookup = nullptr;

const char* VectorShape(int count) {
  switch (count) {
    case 2:
      return "expected two numbers [x, y]";
    case 3:
      return "expected three numbers [x, y, z]";
    default:
      return "expected four numbers [x, y, z, w]";
  }
}

// The -1 lets ParseHexColor tell a bad character from the digit 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(const std::string& text, Color& out) {
  // One '#' and three or four pairs of digits. The odd length also guarantees that text[i + 1] in
  // the loop stays inside the text.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 1, so "#ff8000" gives 1, about 0.502 (128 / 255), 0 and full opacity.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Font:
      return "font";
    case AssetKind::Clip:
      return "sound clip";
    case AssetKind::Material:
      return "material";
    case AssetKind::Mesh:
      return "mesh";
    case AssetKind::Controller:
      return "animator controller";
    case AssetKind::Timeline:
      return "timeline";
    case AssetKind::Video:
      return "video clip";
  }
  return "asset";
}

void RegisterAssetPointerReader(std::type_index type, AssetPointerReader reader) {
  PointerReaders()[type] = reader;
}

// Setting null takes the check away again.
void SetAssetNameCheck(AssetNameCheck check) { nameCheck = check; }
void SetLayerLookup(LayerLookup lookup) { layerLookup = lookup; }

namespace fields {

bool ReadBool(const Json& j, bool& out, ReadContext& ctx, const std::string& at) {
  if (!j.is_boolean()) {
    ctx.reader.Error(at, "expected true or false");
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool ReadNumber(const Json& j, double& out, ReadContext& ctx, const std::string& at) {
  if (!j.is_number()) {
    ctx.reader.Error(at, "expected a number");
    return false;
  }
  double v = j.get<double>();
  // Finite as a double is all this promises; a caller that narrows the value to float has to check
  // again.
  if (!std::isfinite(v)) {
    ctx.reader.Error(at, "expected a finite number");
    return false;
  }
  out = v;
  return true;
}

// Both bounds are inclusive. max must not be negative, because the first test casts it to unsigned
// and a negative bound would turn into a huge one.
bool ReadInteger(const Json& j, int64_t& out, int64_t min, int64_t max, ReadContext& ctx,
                 const std::string& at) {
  if (!j.is_number_integer()) {
    ctx.reader.Error(at, "expected a whole number");
    return false;
  }
  // Values above the signed 64-bit range have to be caught while still unsigned:
  // 18446744073709551615 would convert to -1 and could pass the test below.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(max)) {
    ctx.reader.Error(at, "number out of range");
    return false;
  }
  int64_t v = j.get<int64_t>();
  if (v < min || v > max) {
    ctx.reader.Error(at, "number out of range");
    return false;
  }
  out = v;
  return true;
}

bool ReadString(const Json& j, std::string& out, ReadContext& ctx, const std::string& at) {
  if (!j.is_string()) {
    ctx.reader.Error(at, "expected a text");
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// count may be at most 4, the size of the temporary array. The whole shape is checked before a
// value is read, so a wrong length and a non-number give the same single message.
bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx, const std::string& at) {
  bool shaped = j.is_array() && j.size() == static_cast<size_t>(count);
  for (int i = 0; shaped && i < count; ++i) shaped = j[static_cast<size_t>(i)].is_number();
  if (!shaped) {
    ctx.reader.Error(at, VectorShape(count));
    return false;
  }
  // Values are collected here first, so [1, 2, 1e39], whose last number overflows a float, leaves
  // out as it was.
  float tmp[4];
  for (int i = 0; i < count; ++i) {
    tmp[i] = j[static_cast<size_t>(i)].get<float>();
    if (!std::isfinite(tmp[i])) {
      ctx.reader.Error(at, "expected finite numbers");
      return false;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = tmp[i];
  return true;
}

bool ReadEuler(const Json& j, Quaternion& out, ReadContext& ctx, const std::string& at) {
  float v[3];
  if (!ReadFloats(j, v, 3, ctx, at)) return false;
  // The three numbers go to Quat::Euler in file order; unit and rotation order are settled there.
  out = Quat::Euler(v[0], v[1], v[2]);
  return true;
}

bool ReadColor(const Json& j, Color& out, ReadContext& ctx, const std::string& at) {
  // A malformed text is not a list either, so it drops through to the one error at the end.
  if (j.is_string() && ParseHexColor(j.get<std::string>(), out)) return true;
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // A list of three leaves the fourth channel at 1. After the first bad entry ok stays false and
    // the remaining entries are not read.
    float c[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ok = ok && j[i].is_number();
      if (ok) c[i] = j[i].get<float>();
      ok = ok && std::isfinite(c[i]);
    }
    if (ok) {
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
  }
  ctx.reader.Error(at, "expected a colour [r, g, b, a] (0 to 1) or \"#rrggbb\"");
  return false;
}

bool ReadEnum(const Json& j, int64_t& out, const std::vector<EnumName>& names, bool flags,
              const char* enumName, ReadContext& ctx, const std::string& at) {
  // Reports its own failures, so callers just return. Names must match exactly, including case.
  auto lookUp = [&](const Json& item, int64_t& value) {
    if (!item.is_string()) {
      ctx.reader.Error(at, "expected a name of ", enumName);
      return false;
    }
    const std::string name = item.get<std::string>();
    for (const EnumName& n : names)
      if (name == n.name) {
        value = n.value;
        return true;
      }
    std::string known;
    for (const EnumName& n : names) known += std::string(known.empty() ? "" : ", ") + n.name;
    ctx.reader.Error(at, "unknown ", enumName, " '", name, "' (one of ", known, ")");
    return false;
  };
  // Values are combined with OR, so names worth 1 and 4 give 5, and an empty list gives 0. A flags
  // field also takes a single name; a list given to a field without flags fails in lookUp.
  if (flags && j.is_array()) {
    int64_t all = 0;
    for (const Json& item : j) {
      int64_t v = 0;
      if (!lookUp(item, v)) return false;
      all |= v;
    }
    out = all;
    return true;
  }
  int64_t v = 0;
  if (!lookUp(j, v)) return false;
  out = v;
  return true;
}

bool ReadAssetName(const Json& j, std::string& out, AssetKind kind, ReadContext& ctx,
                   const std::string& at) {
  // Null clears the name. An empty text also gets through without the name check, so both spell
  // "no asset".
  if (j.is_null()) {
    out.clear();
    return true;
  }
  // Read into a local so that a name the check refuses does not replace the old one.
  std::string name;
  if (!ReadString(j, name, ctx, at)) return false;
  if (!name.empty() && nameCheck && !nameCheck(kind, name)) {
    ctx.reader.Error(at, "unknown ", AssetKindName(kind), " '", name, "'");
    return false;
  }
  out = std::move(name);
  return true;
}

void ReadAssetNames(const Json& j, std::vector<std::string>& out, AssetKind kind, ReadContext& ctx,
                    const std::string& at) {
  if (!j.is_array()) {
    ctx.reader.Error(at, "expected a list [...]");
    return;
  }
  // Sized to the list before reading, so a refused entry stays empty and the ones after it keep
  // their positions.
  out.assign(j.size(), std::string());
  for (size_t i = 0; i < j.size(); ++i)
    ReadAssetName(j[i], out[i], kind, ctx, at + "[" + std::to_string(i) + "]");
}

bool ReadLayerMask(const Json& j, int& out, ReadContext& ctx, const std::string& at) {
  if (j.is_number_integer()) {
    int64_t bits = 0;
    // The range takes both signed and unsigned spellings of the same 32 bits: -1 and 4294967295
    // each end up as -1, with all layers set.
    if (!ReadInteger(j, bits, INT32_MIN, UINT32_MAX, ctx, at)) return false;
    out = static_cast<int>(static_cast<uint32_t>(bits));
    return true;
  }
  if (j.is_string() &&
      (j.get<std::string>() == "Everything" || j.get<std::string>() == "Nothing")) {
    out = j.get<std::string>() == "Everything" ? -1 : 0;
    return true;
  }
  if (!j.is_array()) {
    ctx.reader.Error(at, "expected a list of layer names, \"Everything\" or \"Nothing\"");
    return false;
  }
  // Layers 0 and 3 give 1 | 8 = 9. An empty list gives 0, the same as "Nothing".
  uint32_t mask = 0;
  for (const Json& item : j) {
    std::string name;
    if (!ReadString(item, name, ctx, at)) return false;
    // The upper bound of 31 matters for the shift below, which is undefined at 32 or more. The
    // unsigned 1u makes layer 31 work as well.
    int layer = layerLookup ? layerLookup(name) : -1;
    if (layer < 0 || layer > 31) {
      ctx.reader.Error(at, "unknown layer '", name, "' (layers are listed in physics/layers.json)");
      return false;
    }
    mask |= 1u << layer;
  }
  out = static_cast<int>(mask);
  return true;
}

void ReadAssetPointer(std::type_index type, const Json& j, void* out, ReadContext& ctx,
                      const std::string& at) {
  // Looked up by exact type. Without a registered reader the field gets an error and out is not
  // touched.
  auto it = PointerReaders().find(type);
  if (it == PointerReaders().end()) {
    ctx.reader.Error(at, "no reader for this kind of value (", type.name(), ")");
    return;
  }
  it->second(j, out, ctx, at);
}

void QueueRef(const Json& j, ReadContext& ctx, const std::string& at,
              std::function<std::string(GameObject&, ReadContext&)> apply) {
  // Null and empty text both mean "no reference": nothing is queued, apply does not run and the
  // target member keeps its value.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
  if (!j.is_string()) {
    ctx.reader.Error(at, "expected an object path (\".\", \"Child/Grand child\", \"/Root/Child\")");
    return;
  }
  if (!ctx.pending || !ctx.holder) {
    ctx.reader.Error(at, "a reference cannot be resolved here");
    return;
  }
  // The entry stores pointers to the reader and the holder, so both must live until the queue has
  // been worked through. The path and apply are stored in the entry itself.
  ctx.pending->push_back({&ctx.reader, ctx.holder, j.get<std::string>(), at, std::move(apply)});
}

std::string TypeLabel(const std::type_info& type) {
  // These two are answered before the catalogue is asked; types the catalogue does not know fall
  // back to the demangled C++ name.
  if (type == typeid(GameObject)) return "GameObject";
  if (type == typeid(Transform)) return "Transform";
  if (const auto* e = ComponentCatalogue::Get().Find(std::type_index(type))) return e->name;
  int status = 0;
  // The buffer comes from malloc and belongs to the caller, hence the free below, which also
  // accepts the null of a failed call.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drops a leading "hc::" (4 characters); the same text inside template arguments stays.
  if (out.rfind("hc::", 0) == 0) out.erase(0, 4);
  return out;
}

void QueueEventCalls(const Json& j, ReadContext& ctx, const std::string& at,
                     std::optional<std::type_index> eventArg,
                     std::function<void(const BoundCall&)> bind) {
  if (!j.is_array()) {
    ctx.reader.Error(at, "expected a list of calls [{\"target\", \"component\", \"method\"}]");
    return;
  }
  // Each queued callback needs bind after this function has returned, so they share ownership of
  // one copy.
  auto shared = std::make_shared<std::function<void(const BoundCall&)>>(std::move(bind));
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string callAt = at + "[" + std::to_string(i) + "]";
    const Json& call = j[i];
    if (!call.is_object()) {
      ctx.reader.Error(callAt, "expected a call {\"target\", \"component\", \"method\"}");
      continue;
    }
    bool ok = true;
    // An unknown field drops this call, but the loop goes on to the rest of the list.
    for (auto it = call.begin(); it != call.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
          it.key() != "arg") {
        ctx.reader.Error(callAt + "." + it.key(), "unknown field");
        ok = false;
      }
    // Clears ok instead of returning early, so a call that lacks several fields has each of them
    // reported at once.
    auto text = [&](const char* key) -> std::string {
      auto it = call.find(key);
      if (it == call.end() || !it->is_string() || it->get<std::string>().empty()) {
        ctx.reader.Error(callAt + "." + key, "expected a text");
        ok = false;
        return {};
      }
      return it->get<std::string>();
    };
    std::string target = text("target"), component = text("component"), method = text("method");
    if (!ok) continue;
    std::optional<Json> arg;
    if (auto it = call.find("arg"); it != call.end()) arg = *it;
    Json targetJson = target;
    // What the callback uses is captured by value because it runs later, when this call's locals
    // are gone. Component and method are looked up there too, since they depend on the object
    // found. An empty string means nothing more to report.
    QueueRef(targetJson, ctx, callAt,
             [shared, component, method, arg, eventArg, callAt](GameObject& object,
                                                                ReadContext& rc) -> std::string {
               const auto* entry = ComponentCatalogue::Get().Find(component);
               if (!entry) return "unknown component '" + component + "'";
               Component* c = entry->find(object);
               if (!c) return "'" + object.name + "' has no " + component;
               const MethodInfo* m = entry->table.FindMethod(method);
               if (!m) return component + " has no method '" + method + "'";
               BoundCall bound;
               bound.component = c;
               auto self = entry->self;
               auto invoke = m->invoke;
               // The cast is unchecked, so the object passed in must be a component of the type
               // found here, as bound.component is.
               bound.invoke = [self, invoke](Object& o, const std::any* a) {
                 invoke(self(static_cast<Component&>(o)), a);
               };
               if (!m->argType && arg) return component + "." + method + " takes no \"arg\"";
               // A written "arg" is read once and kept as a constant, and it takes priority over
               // the argument the event supplies.
               if (m->argType && arg) {
                 auto value = std::make_shared<std::any>();
                 // readArg has logged the problem by now, so the empty string avoids a second
                 // message; the call is not bound.
                 if (!m->readArg(*arg, *value, rc, callAt + ".arg")) return {};
                 bound.constant = value;
               } else if (m->argType) {
                 // The types must be identical: an event that carries an int cannot feed a float
                 // parameter. A method without a parameter gets past both branches and can be
                 // bound to an event that has one.
                 if (eventArg != m->argType) return component + "." + method + " needs an \"arg\"";
                 bound.passEventArg = true;
               }
               (*shared)(bound);
               return {};
             });
  }
}

}  // namespace fields

bool FieldLimit::Accepts(const Json& j, ReadContext& ctx, const std::string& at) const {
  if (kind == Kind::Length) {
    // A value without a length passes, which leaves the complaint about its type to the field's
    // reader.
    if (!j.is_array() && !j.is_object()) return true;
    const size_t n = j.size();
    // Both ends are inclusive: with 2..4, five entries give "5 entries, expected 2..4".
    if (n >= static_cast<size_t>(lo) && n <= static_cast<size_t>(hi)) return true;
    if (lo == hi)
      ctx.reader.Error(at, n, n == 1 ? " entry" : " entries", ", expected ", lo);
    else
      ctx.reader.Error(at, n, n == 1 ? " entry" : " entries", ", expected ", lo, "..", hi);
    return false;
  }
  auto judge = [&](const Json& v, const std::string& where) {
    // Like the length test, this leaves a wrong type to the reader. A list nested in a list also
    // passes, since limits reach one level down.
    if (!v.is_number()) return true;
    const double x = v.get<double>();
    // Written as a negated comparison so that NaN would count as outside.
    if (kind == Kind::Min && !(x >= lo)) {
      ctx.reader.Error(where, v.dump(), " is below the minimum ", lo);
      return false;
    }
    if (kind == Kind::Range && !(x >= lo && x <= hi)) {
      ctx.reader.Error(where, v.dump(), " is outside ", lo, "..", hi);
      return false;
    }
    return true;
  };
  if (!j.is_array()) return judge(j, at);
  bool ok = true;
  // judge stands before && so that it runs for each entry even after a failure. With a range of
  // 0..1, [2, 0.5, 3] reports entries 0 and 2.
  for (size_t i = 0; i < j.size(); ++i) ok = judge(j[i], at + "[" + std::to_string(i) + "]") && ok;
  return ok;
}

// Compares the name in the table, not the key in the file, so it finds "type" and not "type_".
const FieldTable::Field* FieldTable::Find(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

// The first entry with the name wins, so a second method of the same name could not be reached.
const MethodInfo* FieldTable::FindMethod(std::string_view name) const {
  for (const MethodInfo& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

void FieldTable::ReadObject(void* self, const Json& object, ReadContext& ctx, const std::string& at,
                            std::initializer_list<std::string_view> skip) const {
  // A field called "type" is written "type_", so that "type" can name the component.
  auto fileKey = [](const std::string& name) {
    return name == "type" ? std::string("type_") : name;
  };
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    // skip lists keys the caller deals with itself; without it they would be reported as unknown.
    for (std::string_view s : skip) known = known || key == s;
    // A field that is closed to files is treated as unknown when a file names it.
    for (const Field& f : fields_) known = known || (f.fromFiles && fileKey(f.name) == key);
    if (!known) ctx.reader.Error(DataReader::Field(at, key), "unknown field");
  }
  // In the table's order, not the file's: a setter may depend on one set before it (a slider's
  // value on its range, a rectangle's position on its anchors).
  for (const Field& f : fields_) {
    if (!f.fromFiles) continue;
    const std::string key = fileKey(f.name);
    auto it = object.find(key);
    // An absent field keeps the value the object already has. A null is not absent here: it goes
    // to the field's reader, unlike in DataReader.
    if (it == object.end()) continue;
    const std::string fieldAt = DataReader::Field(at, key);
    bool fits = true;
    // Accepts stands before && so that each limit reports. One refusal is enough to keep the value
    // from the setter.
    for (const FieldLimit& limit : f.limits) fits = limit.Accepts(*it, ctx, fieldAt) && fits;
    if (fits) f.read(self, *it, ctx, fieldAt);
  }
}

// Copies fields closed to files as well, and skips those without a clone function. Both pointers
// are untyped, so they must point to objects of the type this table describes.
void FieldTable::Clone(const void* original, void* copy, const CloneMap& map) const {
  for (const Field& f : fields_)
    if (f.clone) f.clone(original, copy, map);
}

}  // namespace hc
