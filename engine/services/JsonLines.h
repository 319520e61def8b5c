#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hc {

// Appends one JSON document as a line to `fileName` in the data directory (analytics.jsonl,
// attribution.jsonl): the desktop's record of what a phone would send to an outside service.
// Nothing leaves the machine. A file that cannot be written (a link in its place among them) is
// logged once, until it takes lines again.
void AppendJsonLine(const std::string& fileName, const nlohmann::ordered_json& line);

}  // namespace hc
