/*
 * Finds clips by name and keeps every answer, null included, in one map. Get looks there first and
 * goes to the folder only for a name it has not met, so a file that appears after a failed lookup
 * stays unseen until SetFolder empties the map or Add fills the name.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {
namespace fs = std::filesystem;

AudioClipLibrary::AudioClipLibrary() : folder_(AssetDirectory::Get() / "sounds") {}

void AudioClipLibrary::SetFolder(fs::path folder) {
  folder_ = std::move(folder);
  clips_.clear();
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClipPtr clip;
  // A name is a file name, never a path out of the sounds folder.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..") {
    Log::Warning("sound '", name, "': a clip name cannot hold a path; nothing plays");
  } else {
    std::error_code ec;
    fs::path found;
    // The order matters: with both files present the .ogg wins. The error_code overload makes a
    // failed check count as no file instead of throwing.
    for (const char* ext : {".ogg", ".wav"}) {
      fs::path candidate = folder_ / (std::string(name) + ext);
      if (fs::is_regular_file(candidate, ec)) {
        found = candidate;
        break;
      }
    }
    if (found.empty()) {
      Log::Warning("sound '", name, "': no ", name, ".ogg or ", name, ".wav in '", folder_.string(),
                   "'; nothing plays");
    } else {
      clip = AudioClip::Load(found);  // named after the file's stem: the name asked for
    }
  }
  // Refused and missing names are stored as null too, which keeps their warning from repeating at
  // each request.
  clips_.emplace(std::string(name), clip);
  return clip;
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
  if (!clip) return;
  clips_.insert_or_assign(clip->name(), std::move(clip));
}

}  // namespace hc
