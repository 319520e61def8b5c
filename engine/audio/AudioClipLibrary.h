#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace hc {

// Clips by name: "<folder>/<name>.ogg", else "<folder>/<name>.wav", loaded on first use and kept.
// The folder is assets/sounds unless set. A name with no file (or one that cannot be read) gives
// null and one line in the log the first time; clips made by code can be added under a name.
class AudioClipLibrary {
 public:
  AudioClipLibrary();

  // Forgets what was loaded.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }

  // Null for an empty name (quietly) and for a name without a readable file.
  AudioClipPtr Get(std::string_view name);
  // Replaces whatever the name held.
  void Add(AudioClipPtr clip);

 private:
  std::filesystem::path folder_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;  // null: looked for, not found
};

}  // namespace hc
