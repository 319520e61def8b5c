#pragma once

#include <filesystem>
#include <utility>

#include "engine/data/DataReader.h"

namespace hc::test {

// Lets the data reader read from a test's own folder (outside the asset folder) while it lives.
class AllowedDataFolder {
 public:
  explicit AllowedDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    DataReader::AllowFolder(folder_);
  }
  ~AllowedDataFolder() { DataReader::DisallowFolder(folder_); }
  AllowedDataFolder(const AllowedDataFolder&) = delete;
  AllowedDataFolder& operator=(const AllowedDataFolder&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace hc::test
