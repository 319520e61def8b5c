#pragma once
// What a component's header needs to declare its field table and to name its enums; the table's
// machinery is in engine/data/Fields.h, which only the component's source file includes.

namespace hc {

template <typename T>
class Fields;

// One name of an enum's name table.
template <typename E>
struct EnumEntry {
  E value;
  const char* name;
};

// Specialised beside each enum that scene files name:
//   template <> struct EnumNames<Light::Shadows> {
//     static constexpr const char* name = "LightShadows";  // for error lines
//     static constexpr EnumEntry<Light::Shadows> table[] = {{Light::Shadows::None, "None"}, ...};
//   };
// A flags enum adds `static constexpr bool flags = true;` and may then be written as a list of
// names, which are or-ed together.
template <typename E>
struct EnumNames;

}  // namespace hc
