#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace hc {

// Reads and parses a UTF-8 JSON file. On failure the result is null and `error` says why (the
// file cannot be opened, or where the syntax breaks); the caller names the file in its log line.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace hc
