#include "engine/services/JsonFile.h"

#include <fstream>
#include <iterator>

namespace hc {

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return nullptr;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // nlohmann reports syntax errors only by throwing; the fault stays inside this function.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return nullptr;
  }
}

}  // namespace hc
