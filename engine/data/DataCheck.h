#pragma once
// `housecat --check-data`: every file under the asset folder is read by the loader of its kind,
// each problem is logged as the loader reports it, and the run says which files had any.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hc {

class DataCheck {
 public:
  // Reads one file as the game would; false when it has a problem. An error logged while it runs
  // counts as a problem too, so a loader that only logs and falls back is checked all the same.
  using Checker = std::function<bool(const std::filesystem::path& file)>;

  // The checker of the files under assets/<entry>: a folder ("scenes", "anim") or a file at the
  // top ("materials.json"). Registering an entry again replaces its checker.
  static void Register(std::string entry, Checker checker);
  static void Unregister(const std::string& entry);

  struct Report {
    int files = 0;                   // files read by a checker
    std::vector<std::string> bad;    // as the log names them ("assets/physics/layers.json")
    std::vector<std::string> other;  // files no checker reads
    bool ok() const { return bad.empty(); }
  };
  // Every file under `root` (documentation, *.md, aside), in path order. A folder that cannot be
  // listed is itself a problem.
  static Report Run(const std::filesystem::path& root);
};

}  // namespace hc
