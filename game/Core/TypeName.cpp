/*
 * Turns a runtime type into its bare class name, or a cut-down raw name if demangling fails.
 */
#include "game/Core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace hc {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then namespaces.
  if (auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
  // Template arguments must be gone by now: in "hc::Pool<hc::Item>" the last "::" would otherwise
  // leave "Item>" instead of "Pool".
  if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
  return full;
}

}  // namespace hc
