#pragma once

#include <filesystem>
#include <optional>

namespace hc {

// A folder chosen on the command line that wins over the environment; an empty path clears it.
class PathOverride {
 public:
  void Set(std::filesystem::path path) {
    if (path.empty())
      value_.reset();
    else
      value_ = std::move(path);
  }
  const std::optional<std::filesystem::path>& value() const { return value_; }

 private:
  std::optional<std::filesystem::path> value_;
};

}  // namespace hc
