#pragma once
// Component field tables. A component lists its data once, in its own source file:
//
//   void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
//     f.Add("mesh", &MeshRenderer::mesh).Add("material", &MeshRenderer::sharedMaterial)
//      .Add("castShadows", &MeshRenderer::castShadows);
//   }
//
// and the same table reads scene files (with an error line for every bad value, the default kept),
// re-points a clone's references and data-wired events at the clone's own objects, and lets tests
// and tools call a component's methods by name.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/data/DataReader.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

struct ReadContext;

// Assets a field names by a text (the name itself is what the component keeps).
enum class AssetKind { Sprite, Font, Clip, Material, Mesh, Controller, Timeline, Video };
const char* AssetKindName(AssetKind kind);

// A reference or event call waiting for the whole file to exist.
struct PendingRef {
  DataReader* reader = nullptr;  // reports a path that names no fitting object
  GameObject* holder = nullptr;  // relative paths start here
  std::string path;
  std::string where;  // "object path: Component.field" for the error line
  // Takes the object found at `path`; returns what is wrong ("has no Text") or nothing.
  std::function<std::string(GameObject& target, ReadContext& ctx)> apply;
  bool quiet = false;  // from a template built again: its problems were reported the first time
};

// What reading a value needs: the reader that reports, the object that holds the component, and
// the list of references to resolve in the second pass.
struct ReadContext {
  DataReader& reader;
  GameObject* holder = nullptr;
  std::vector<PendingRef>* pending = nullptr;
};

// Asset look-ups by name, provided by the scene library (engine/scene/SceneAssets.h).
using AssetPointerReader = void (*)(const Json& value, void* out, ReadContext& ctx,
                                    const std::string& at);
void RegisterAssetPointerReader(std::type_index type, AssetPointerReader reader);
using AssetNameCheck = bool (*)(AssetKind kind, const std::string& name);
void SetAssetNameCheck(AssetNameCheck check);
// Layer names to numbers (-1 for an unknown name), from the physics layers.
using LayerLookup = int (*)(std::string_view name);
void SetLayerLookup(LayerLookup lookup);

namespace fields {
// The value readers shared by every table; each reports its own error and leaves `out` alone.
bool ReadBool(const Json& j, bool& out, ReadContext& ctx, const std::string& at);
bool ReadNumber(const Json& j, double& out, ReadContext& ctx, const std::string& at);
bool ReadInteger(const Json& j, int64_t& out, int64_t min, int64_t max, ReadContext& ctx,
                 const std::string& at);
bool ReadString(const Json& j, std::string& out, ReadContext& ctx, const std::string& at);
bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx, const std::string& at);
bool ReadEuler(const Json& j, Quaternion& out, ReadContext& ctx, const std::string& at);
bool ReadColor(const Json& j, Color& out, ReadContext& ctx, const std::string& at);
struct EnumName {
  int64_t value;
  const char* name;
};
bool ReadEnum(const Json& j, int64_t& out, const std::vector<EnumName>& names, bool flags,
              const char* enumName, ReadContext& ctx, const std::string& at);
bool ReadAssetName(const Json& j, std::string& out, AssetKind kind, ReadContext& ctx,
                   const std::string& at);
// A list of asset names; an unknown one is reported and read as "".
void ReadAssetNames(const Json& j, std::vector<std::string>& out, AssetKind kind, ReadContext& ctx,
                    const std::string& at);
// A layer mask: a list of layer names (["Default", "InteractableObject"]), "Everything",
// "Nothing", or the bits as a whole number.
bool ReadLayerMask(const Json& j, int& out, ReadContext& ctx, const std::string& at);
void ReadAssetPointer(std::type_index type, const Json& j, void* out, ReadContext& ctx,
                      const std::string& at);
// A reference: queues the path for the second pass (null or "" leaves the field empty).
void QueueRef(const Json& j, ReadContext& ctx, const std::string& at,
              std::function<std::string(GameObject&, ReadContext&)> apply);
// The name scene files give a component type ("Text"), for error lines.
std::string TypeLabel(const std::type_info& type);

// A data-wired call, resolved: how to call the method on the target component.
struct BoundCall {
  Component* component = nullptr;
  std::function<void(Object&, const std::any*)> invoke;  // (component, argument or null)
  std::shared_ptr<const std::any> constant;              // the call's "arg"
  bool passEventArg = false;  // the method takes the event's own argument
};
// Queues each call of an event list; `bind` runs in the second pass for every call that fits.
// `eventArg` is the type of the event's one argument, if it has exactly one.
void QueueEventCalls(const Json& j, ReadContext& ctx, const std::string& at,
                     std::optional<std::type_index> eventArg,
                     std::function<void(const BoundCall&)> bind);
}  // namespace fields

// A method scene files can wire events to.
struct MethodInfo {
  std::string name;
  std::optional<std::type_index> argType;  // none: the method takes nothing
  // Reads a constant argument for a call's "arg".
  std::function<bool(const Json&, std::any&, ReadContext&, const std::string&)> readArg;
  std::function<void(void* self, const std::any* arg)> invoke;
};

// A limit on a field's value, judged on the file's value before it is read: a value outside it is
// an error line ("pieceCount: 500 is outside 6..12") and the field keeps what it had.
struct FieldLimit {
  enum class Kind {
    Range,   // a number (each number of a vector or list) from lo to hi
    Min,     // a number (each number of a vector or list) of at least lo
    Length,  // a list (or named entries) of lo to hi entries
  };
  Kind kind;
  double lo;
  double hi;
  // False, with the error line, when `j` breaks the limit. A value of the wrong kind passes here:
  // its reader reports it.
  bool Accepts(const Json& j, ReadContext& ctx, const std::string& at) const;
};

// The type-erased table; `self` is always a pointer to the exact described type.
class FieldTable {
 public:
  struct Field {
    std::string name;
    std::vector<FieldLimit> limits;
    std::function<void(void* self, const Json&, ReadContext&, const std::string& at)> read;
    // For a clone: sets the copy's value from the original's, re-pointed at the clone's objects.
    // Empty for values without references or events (the copy constructor carries those).
    std::function<void(const void* original, void* copy, const CloneMap&)> clone;
    bool fromFiles = true;  // false for state a clone re-points but no file sets
  };

  const Field* Find(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }

  // Sets the fields named in `object` (keys in `skip` aside), in the table's order. An unknown
  // key is an error.
  // A component entry writes a field called "type" as "type_".
  void ReadObject(void* self, const Json& object, ReadContext& ctx, const std::string& at,
                  std::initializer_list<std::string_view> skip = {}) const;
  void Clone(const void* original, void* copy, const CloneMap& map) const;

  std::vector<Field>& mutableFields() { return fields_; }
  std::vector<MethodInfo>& mutableMethods() { return methods_; }

 private:
  std::vector<Field> fields_;
  std::vector<MethodInfo> methods_;
};

// How a call's argument travels: objects (a component, a game object) by pointer, never copied;
// everything else by value.
template <typename A>
struct CallArg {
  using Value = std::decay_t<A>;
  static constexpr bool kByPointer = std::is_base_of_v<Object, Value>;
  using Carried = std::conditional_t<kByPointer, Value*, Value>;
  static std::any Carry(A a) {
    if constexpr (kByPointer)
      return std::any(const_cast<Value*>(&a));
    else
      return std::any(Value(a));
  }
};

// A plain record (a struct with its own `static void Describe(Fields<S>&)`).
template <typename S>
concept DescribedRecord = requires(Fields<S>& f) {
  S::Describe(f);
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::table;
};

template <typename V>
struct FieldCodec {
  // Asset pointers (materials, meshes, clips, controllers, timelines): by the registered reader.
  static void Read(const Json& j, V& out, ReadContext& ctx, const std::string& at) {
    fields::ReadAssetPointer(std::type_index(typeid(V)), j, &out, ctx, at);
  }
  static constexpr bool kRemaps = false;
};

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, ReadContext& ctx, const std::string& at) {
    fields::ReadBool(j, out, ctx, at);
  }
  static constexpr bool kRemaps = false;
};

template <typename V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct FieldCodec<V> {
  static void Read(const Json& j, V& out, ReadContext& ctx, const std::string& at) {
    int64_t v = 0;
    constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<V>::min());
    constexpr int64_t hi = std::numeric_limits<V>::max() > static_cast<uint64_t>(INT64_MAX)
                               ? INT64_MAX
                               : static_cast<int64_t>(std::numeric_limits<V>::max());
    if (fields::ReadInteger(j, v, lo, hi, ctx, at)) out = static_cast<V>(v);
  }
  static constexpr bool kRemaps = false;
};

template <typename V>
requires std::is_floating_point_v<V>
struct FieldCodec<V> {
  static void Read(const Json& j, V& out, ReadContext& ctx, const std::string& at) {
    double v = 0;
    if (fields::ReadNumber(j, v, ctx, at)) out = static_cast<V>(v);
  }
  static constexpr bool kRemaps = false;
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, ReadContext& ctx, const std::string& at) {
    fields::ReadString(j, out, ctx, at);
  }
  static constexpr bool kRemaps = false;
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const Json& j, V& out, ReadContext& ctx, const std::string& at) {
    float v[N];
    if (fields::ReadFloats(j, v, N, ctx, at))
      for (int i = 0; i < N; ++i) out[i] = v[i];
  }
  static constexpr bool kRemaps = false;
};

// Rotations are written as Euler degrees [x, y, z], applied Z, X, Y as the transform does.
template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& out, ReadContext& ctx, const std::string& at) {
    fields::ReadEuler(j, out, ctx, at);
  }
  static constexpr bool kRemaps = false;
};

// [r, g, b], [r, g, b, a] (0 to 1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, ReadContext& ctx, const std::string& at) {
    fields::ReadColor(j, out, ctx, at);
  }
  static constexpr bool kRemaps = false;
};

template <NamedEnum E>
struct FieldCodec<E> {
  static const std::vector<fields::EnumName>& Names() {
    static const std::vector<fields::EnumName> names = [] {
      std::vector<fields::EnumName> out;
      for (const auto& e : EnumNames<E>::table)
        out.push_back({static_cast<int64_t>(e.value), e.name});
      return out;
    }();
    return names;
  }
  static constexpr bool Flags() {
    if constexpr (requires { EnumNames<E>::flags; })
      return EnumNames<E>::flags;
    else
      return false;
  }
  static void Read(const Json& j, E& out, ReadContext& ctx, const std::string& at) {
    int64_t v = 0;
    if (fields::ReadEnum(j, v, Names(), Flags(), EnumNames<E>::name, ctx, at))
      out = static_cast<E>(v);
  }
  static constexpr bool kRemaps = false;
};

template <typename T>
T* PickFromObject(GameObject& g) {
  if constexpr (std::is_same_v<T, GameObject>)
    return &g;
  else if constexpr (std::is_same_v<T, Transform>)
    return g.transform();
  else
    return g.GetComponent<T>();
}

// An object path, resolved once the whole file exists.
template <typename T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, ReadContext& ctx, const std::string& at) {
    Ref<T>* slot = &out;
    fields::QueueRef(j, ctx, at, [slot](GameObject& target, ReadContext&) -> std::string {
      T* picked = PickFromObject<T>(target);
      if (!picked) return "has no " + fields::TypeLabel(typeid(T));
      *slot = picked;
      return {};
    });
  }
  static constexpr bool kRemaps = true;
  static void Clone(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
    to = from;
    map.Remap(to);
  }
};

// A list of calls: [{"target": "/HUD", "component": "UIManager", "method": "ShowPause"}].
template <typename... Args>
struct FieldCodec<Event<Args...>> {
  static std::optional<std::type_index> EventArg() {
    if constexpr (sizeof...(Args) == 1)
      return std::type_index(typeid(typename CallArg<Args...>::Carried));
    else
      return std::nullopt;
  }
  static void Read(const Json& j, Event<Args...>& out, ReadContext& ctx, const std::string& at) {
    Event<Args...>* event = &out;
    fields::QueueEventCalls(j, ctx, at, EventArg(), [event](const fields::BoundCall& call) {
      auto invoke = call.invoke;
      auto constant = call.constant;
      bool pass = call.passEventArg;
      event->AddPersistent(*call.component, [invoke, constant, pass](Object& target) {
        ObjectId id = target.id();
        return std::function<void(Args...)>([invoke, constant, pass, id](Args... args) {
          Object* o = ObjectTable::Resolve(id);
          if (!o) return;
          if constexpr (sizeof...(Args) == 1) {
            if (pass) {
              std::any value = CallArg<Args...>::Carry(args...);
              invoke(*o, &value);
              return;
            }
          }
          // Without an argument to pass on, the flag has nothing to say.
          ((void)args, ...);
          (void)pass;
          invoke(*o, constant.get());
        });
      });
    });
  }
  static constexpr bool kRemaps = true;
  static void Clone(const Event<Args...>& from, Event<Args...>& to, const CloneMap& map) {
    to = from;
    to.ForClone(map);
  }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
  static void Read(const Json& j, std::vector<V>& out, ReadContext& ctx, const std::string& at) {
    if (!j.is_array()) {
      ctx.reader.Error(at, "expected a list [...]");
      return;
    }
    // References queue pointers into the list: size it once, before any element is read.
    out.assign(j.size(), V{});
    for (size_t i = 0; i < j.size(); ++i)
      FieldCodec<V>::Read(j[i], out[i], ctx, at + "[" + std::to_string(i) + "]");
  }
  static constexpr bool kRemaps = FieldCodec<V>::kRemaps;
  static void Clone(const std::vector<V>& from, std::vector<V>& to, const CloneMap& map) {
    if constexpr (kRemaps) {
      to.resize(from.size());
      for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Clone(from[i], to[i], map);
    }
  }
};

// Named entries, {"Track A": ..., "Track B": ...} (in the order of their names).
template <typename V>
struct FieldCodec<std::vector<std::pair<std::string, V>>> {
  using List = std::vector<std::pair<std::string, V>>;
  static void Read(const Json& j, List& out, ReadContext& ctx, const std::string& at) {
    if (!j.is_object()) {
      ctx.reader.Error(at, "expected an object {\"name\": ...}");
      return;
    }
    out.clear();
    out.reserve(j.size());  // references queue pointers into the list: no reallocation after
    for (auto it = j.begin(); it != j.end(); ++it) {
      out.emplace_back(it.key(), V{});
      FieldCodec<V>::Read(it.value(), out.back().second, ctx, DataReader::Field(at, it.key()));
    }
  }
  static constexpr bool kRemaps = FieldCodec<V>::kRemaps;
  static void Clone(const List& from, List& to, const CloneMap& map) {
    if constexpr (kRemaps) {
      to.resize(from.size());
      for (size_t i = 0; i < from.size(); ++i) {
        to[i].first = from[i].first;
        FieldCodec<V>::Clone(from[i].second, to[i].second, map);
      }
    }
  }
};

template <DescribedRecord S>
struct FieldCodec<S> {
  static const FieldTable& Table() {
    static const FieldTable table = [] {
      FieldTable t;
      Fields<S> f(t);
      S::Describe(f);
      return t;
    }();
    return table;
  }
  static void Read(const Json& j, S& out, ReadContext& ctx, const std::string& at) {
    if (!j.is_object()) {
      ctx.reader.Error(at, "expected an object {...}");
      return;
    }
    Table().ReadObject(&out, j, ctx, at);
  }
  static constexpr bool kRemaps = true;  // the table knows; Clone is cheap when it has none
  static void Clone(const S& from, S& to, const CloneMap& map) { Table().Clone(&from, &to, map); }
};

template <typename T>
class Fields {
 public:
  using Up = std::function<void*(void*)>;
  explicit Fields(FieldTable& table, Up up = nullptr) : table_(table), up_(std::move(up)) {}

  // A member (of T or of a base of T).
  template <typename V, typename B>
  Fields& Add(const char* name, V B::*member) {
    static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, member](void* self, const Json& j, ReadContext& ctx, const std::string& at) {
      FieldCodec<V>::Read(j, Self(up, self)->*member, ctx, at);
    };
    if constexpr (FieldCodec<V>::kRemaps)
      f.clone = [up, member](const void* original, void* copy, const CloneMap& map) {
        FieldCodec<V>::Clone(Self(up, const_cast<void*>(original))->*member,
                             Self(up, copy)->*member, map);
      };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // A text member naming an asset; an unknown name is an error and the member keeps its value.
  template <typename B>
  Fields& Asset(const char* name, std::string B::*member, AssetKind kind) {
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, member, kind](void* self, const Json& j, ReadContext& ctx,
                                const std::string& at) {
      fields::ReadAssetName(j, Self(up, self)->*member, kind, ctx, at);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // A list of texts naming assets, looked up by their place: an unknown name is an error and its
  // entry is left empty, so the others keep their places.
  template <typename B>
  Fields& Asset(const char* name, std::vector<std::string> B::*member, AssetKind kind) {
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, member, kind](void* self, const Json& j, ReadContext& ctx,
                                const std::string& at) {
      fields::ReadAssetNames(j, Self(up, self)->*member, kind, ctx, at);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // State behind a getter and a setter; the setter runs once with the value read.
  template <typename G, typename S>
  Fields& Prop(const char* name, G getter, S setter) {
    using V = std::decay_t<decltype((std::declval<const T&>().*getter)())>;
    // A reference read into a temporary would be resolved after the temporary is gone.
    static_assert(!FieldCodec<V>::kRemaps, "references and events are members, not properties");
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, getter, setter](void* self, const Json& j, ReadContext& ctx,
                                  const std::string& at) {
      T* t = Self(up, self);
      V value = (t->*getter)();
      int before = ctx.reader.errors();
      FieldCodec<V>::Read(j, value, ctx, at);
      if (ctx.reader.errors() == before) (t->*setter)(value);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // An int member holding a layer mask, written as layer names.
  template <typename B>
  Fields& Mask(const char* name, int B::*member) {
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, member](void* self, const Json& j, ReadContext& ctx, const std::string& at) {
      fields::ReadLayerMask(j, Self(up, self)->*member, ctx, at);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // State with only a setter (a controller, a timeline): the setter runs with the value read.
  template <typename R, typename B, typename A>
  Fields& Set(const char* name, R (B::*setter)(A)) {
    using V = std::decay_t<A>;
    static_assert(!FieldCodec<V>::kRemaps, "references and events are members, not properties");
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, setter](void* self, const Json& j, ReadContext& ctx, const std::string& at) {
      V value{};
      int before = ctx.reader.errors();
      FieldCodec<V>::Read(j, value, ctx, at);
      if (ctx.reader.errors() == before) (Self(up, self)->*setter)(value);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // A text property naming an asset (a font family behind its setter).
  template <typename G, typename S>
  Fields& AssetProp(const char* name, G getter, S setter, AssetKind kind) {
    FieldTable::Field f;
    f.name = name;
    Up up = up_;
    f.read = [up, getter, setter, kind](void* self, const Json& j, ReadContext& ctx,
                                        const std::string& at) {
      T* t = Self(up, self);
      std::string value = (t->*getter)();
      if (fields::ReadAssetName(j, value, kind, ctx, at)) (t->*setter)(value);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // A reference no file sets (a cache of a sibling component) that a clone must still re-point.
  template <typename V, typename B>
  Fields& Internal(const char* name, V B::*member) {
    static_assert(FieldCodec<V>::kRemaps, "only references and events need re-pointing");
    FieldTable::Field f;
    f.name = name;
    f.fromFiles = false;
    Up up = up_;
    f.clone = [up, member](const void* original, void* copy, const CloneMap& map) {
      FieldCodec<V>::Clone(Self(up, const_cast<void*>(original))->*member, Self(up, copy)->*member,
                           map);
    };
    table_.mutableFields().push_back(std::move(f));
    return *this;
  }

  // A method events may call: no argument, or one (a constant "arg", or the event's own value).
  template <typename R, typename B>
  Fields& Method(const char* name, R (B::*method)()) {
    MethodInfo m;
    m.name = name;
    Up up = up_;
    m.invoke = [up, method](void* self, const std::any*) { (Self(up, self)->*method)(); };
    table_.mutableMethods().push_back(std::move(m));
    return *this;
  }
  template <typename R, typename B, typename A>
  Fields& Method(const char* name, R (B::*method)(A)) {
    using Arg = CallArg<A>;
    using V = typename Arg::Value;
    MethodInfo m;
    m.name = name;
    m.argType = std::type_index(typeid(typename Arg::Carried));
    m.readArg = [](const Json& j, std::any& out, ReadContext& ctx, const std::string& at) {
      if constexpr (Arg::kByPointer) {
        (void)j;
        (void)out;
        ctx.reader.Error(at, "this method takes an object, which cannot be a constant \"arg\"");
        return false;
      } else {
        static_assert(!FieldCodec<V>::kRemaps, "a call's constant argument is a plain value");
        V value{};
        int before = ctx.reader.errors();
        FieldCodec<V>::Read(j, value, ctx, at);
        if (ctx.reader.errors() != before) return false;
        out = value;
        return true;
      }
    };
    Up up = up_;
    m.invoke = [up, method](void* self, const std::any* arg) {
      using C = typename Arg::Carried;
      const C* carried = arg ? std::any_cast<C>(arg) : nullptr;
      if constexpr (Arg::kByPointer) {
        if (carried && *carried) (Self(up, self)->*method)(**carried);
      } else {
        (Self(up, self)->*method)(carried ? *carried : V{});
      }
    };
    table_.mutableMethods().push_back(std::move(m));
    return *this;
  }

  // Limits on the field added last: `.Add("pieceCount", &BreakPieces::pieceCount).Range(6, 12)`.
  // Range and Min take a number, or each number of a vector or list; Length counts a list's
  // entries.
  Fields& Range(double lo, double hi) { return Limit({FieldLimit::Kind::Range, lo, hi}); }
  Fields& Min(double lo) { return Limit({FieldLimit::Kind::Min, lo, 0}); }
  Fields& Length(size_t lo, size_t hi) {
    return Limit({FieldLimit::Kind::Length, static_cast<double>(lo), static_cast<double>(hi)});
  }

  // The fields and methods of a base class, from its own table.
  template <typename B>
  Fields& Inherit(void (*describe)(Fields<B>&)) {
    static_assert(std::is_base_of_v<B, T>);
    Up up = up_;
    Fields<B> base(table_, [up](void* self) -> void* { return static_cast<B*>(Self(up, self)); });
    describe(base);
    return *this;
  }

 private:
  static T* Self(const Up& up, void* self) { return static_cast<T*>(up ? up(self) : self); }
  Fields& Limit(FieldLimit limit) {
    HC_ASSERT(!table_.mutableFields().empty() && table_.mutableFields().back().fromFiles);
    HC_ASSERT(limit.kind == FieldLimit::Kind::Min || limit.lo <= limit.hi);
    table_.mutableFields().back().limits.push_back(limit);
    return *this;
  }

  FieldTable& table_;
  Up up_;
};

}  // namespace hc
