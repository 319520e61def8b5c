/*
 * Opens, appends to and closes the file within one call, so no handle is kept between lines.
 */
#include "engine/services/JsonLines.h"

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace hc {

void AppendJsonLine(const std::string& fileName, const nlohmann::ordered_json& line) {
  static std::set<std::string> warned;
  const auto path = DataDirectory::Get() / fileName;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Invalid UTF-8 inside a string is replaced; by default dump would throw on it.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out && warned.insert(fileName).second)
    Log::Warning("could not append to ", path.string(), "; its lines are dropped");
}

}  // namespace hc
