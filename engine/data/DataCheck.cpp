#include "engine/data/DataCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace hc {
namespace fs = std::filesystem;

namespace {
std::map<std::string, DataCheck::Checker>& Checkers() {
  static std::map<std::string, DataCheck::Checker> checkers;
  return checkers;
}
}  // namespace

void DataCheck::Register(std::string entry, Checker checker) {
  Checkers().insert_or_assign(std::move(entry), std::move(checker));
}

void DataCheck::Unregister(const std::string& entry) { Checkers().erase(entry); }

DataCheck::Report DataCheck::Run(const fs::path& root) {
  Report report;
  std::error_code ec;
  std::vector<fs::path> files;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) {
    DataReader(root.string()).Error("", "the asset folder cannot be listed (", ec.message(), ")");
    report.bad.push_back(root.string());
    return report;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_directory(ec) && it->path().extension() != ".md") files.push_back(it->path());
  }
  if (ec) {
    DataReader(root.string())
        .Error("", "the asset folder cannot be listed to the end (", ec.message(), ")");
    report.bad.push_back(root.string());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = DataReader::DisplayName(file);
    auto checker = Checkers().find(file.lexically_relative(root).begin()->string());
    if (checker == Checkers().end()) {
      report.other.push_back(name);
      continue;
    }
    ++report.files;
    bool fine = false;
    int errors = 0;
    {
      LogCapture capture(true);
      try {
        fine = checker->second(file);
      } catch (const std::exception& e) {  // a loader's fault must not end the check of the rest
        DataReader(name).Error("", "the check stopped: ", e.what());
      }
      errors = capture.Count(LogLevel::Error);
    }
    if (!fine || errors > 0) report.bad.push_back(name);
  }
  return report;
}

}  // namespace hc
