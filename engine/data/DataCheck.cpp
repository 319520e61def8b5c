/*
 * Finds out which files under a folder have problems by running the checker registered for each
 * and reading what gets logged meanwhile. Run gathers and sorts the paths, indexes the checkable
 * ones by the names a log line may begin with, then runs the checkers one after another, each
 * inside its own LogCapture. Once a capture has ended, its lines are written to the log again and
 * each error is charged to the file it names. The checker table is shared static state, so
 * registration has to come before Run.
 */
#include "engine/data/DataCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string_view>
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
  // The first path component below root picks the checker later on, so subfolders at any depth are
  // walked here.
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_directory(ec) && it->path().extension() != ".md") files.push_back(it->path());
  }
  // A walk that fails part way keeps the files found so far, and they are still checked; adding
  // root to the bad list stops the report from coming out ok.
  if (ec) {
    DataReader(root.string())
        .Error("", "the asset folder cannot be listed to the end (", ec.message(), ")");
    report.bad.push_back(root.string());
  }
  // Directory order is unspecified, so sorting makes runs comparable. From here on an index into
  // files identifies a file, so the order must stay fixed.
  std::sort(files.begin(), files.end());
  // A loader often reads a file another one names (a template reads the bed table, a scene its
  // templates): a line that names a file of the folder belongs to that file, whichever check was
  // running, and is told once.
  std::map<std::string, size_t, std::less<>> byName;
  // A root spelled "assets/" has an empty filename, so the name is then taken from its parent
  // path.
  const fs::path folderName =
      root.filename().empty() ? root.parent_path().filename() : root.filename();
  // For root/scenes/a/b.json the key is "scenes"; for root/materials.json it is the file name
  // itself.
  auto checkerOf = [&root](const fs::path& file) {
    return Checkers().find(file.lexically_relative(root).begin()->string());
  };
  for (size_t i = 0; i < files.size(); ++i) {
    // Files without a checker stay out of the index, so an error naming one counts against the
    // file being checked.
    if (checkerOf(files[i]) == Checkers().end()) continue;
    byName.emplace(DataReader::DisplayName(files[i]), i);
    byName.emplace((folderName / files[i].lexically_relative(root)).generic_string(), i);
    byName.emplace(files[i].string(), i);
  }
  auto ownerOf = [&byName](std::string_view line) -> std::optional<size_t> {
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return std::nullopt;
    auto it = byName.find(line.substr(0, colon));
    return it == byName.end() ? std::nullopt : std::optional<size_t>(it->second);
  };
  std::vector<bool> bad(files.size(), false);
  std::set<std::string, std::less<>> told;
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path& file = files[i];
    const std::string name = DataReader::DisplayName(file);
    auto checker = checkerOf(file);
    if (checker == Checkers().end()) {
      report.other.push_back(name);
      continue;
    }
    ++report.files;
    bool fine = false;
    std::vector<LogCapture::Entry> lines;
    {
      LogCapture capture;
      try {
        fine = checker->second(file);
      } catch (const std::exception& e) {  // a loader's fault must not end the check of the rest
        // Logged while the capture is still open, so the exception becomes an error line of this
        // very file.
        DataReader(name).Error("", "the check stopped: ", e.what());
      }
      lines = capture.entries();
    }
    bool ownError = false, anyError = false;
    for (const LogCapture::Entry& line : lines) {
      const std::optional<size_t> owner = ownerOf(line.message);
      if (line.level == LogLevel::Error) {
        anyError = true;
        if (owner && *owner != i)
          bad[*owner] = true;
        else
          ownError = true;
      }
      // Blame is set before this test, so a repeated line still marks its owner although it is
      // written once. Lines without an owner are written each time.
      if (!owner || told.insert(line.message).second) Log::Write(line.level, line.message);
    }
    // A checker that fails with only other files' lines failed on them.
    if (ownError || (!fine && !anyError)) bad[i] = true;
  }
  // A later checker can blame a file already passed, so the list is built from the flags at the
  // end.
  for (size_t i = 0; i < files.size(); ++i)
    if (bad[i]) report.bad.push_back(DataReader::DisplayName(files[i]));
  return report;
}

}  // namespace hc
