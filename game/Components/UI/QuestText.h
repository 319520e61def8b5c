#pragma once

#include <string>

namespace hc {

// The text of a quest line: the quest's words, then " process/total" when it counts something.
struct QuestText {
  static std::string WithProgress(const std::string& content, int process, int total) {
    if (total == 0) return content;
    return content + " " + std::to_string(process) + "/" + std::to_string(total);
  }
};

}  // namespace hc
