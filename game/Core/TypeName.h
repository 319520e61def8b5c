#pragma once

#include <string>
#include <typeinfo>

namespace hc {

// The short name of a class ("Observer" for hc::Observer), as the managers name the objects they
// create for themselves.
std::string ShortTypeName(const std::type_info& type);

template <typename T>
const std::string& ShortTypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace hc
