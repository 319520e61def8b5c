#include "engine/services/JsonLines.h"

#include <fcntl.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataFile.h"

namespace hc {

void AppendJsonLine(const std::string& fileName, const nlohmann::ordered_json& line) {
  static std::set<std::string> failing;  // logged once until the file takes lines again
  const std::string path = (DataDirectory::Get() / fileName).string();
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  // One write of the whole line: two copies of the game appending never interleave within a line.
  DataFile file = DataFile::Open(path, O_WRONLY | O_APPEND | O_CREAT);
  if (file.isOpen() && file.Write(text)) {
    failing.erase(path);
    return;
  }
  if (failing.insert(path).second)
    Log::Warning("could not append to ", path, " (", file.reason(), "); its lines are dropped");
}

}  // namespace hc
