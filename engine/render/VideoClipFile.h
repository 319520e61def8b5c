#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/VideoPlayer.h"

namespace hc {

// A clip recorded beforehand: a JSON file {"sheet": "gas_house.png", "frameCount": 24,
// "frameRate": 12} beside a picture holding the frames one under another, the first at the top.
// Each file is read once and its clip shared. A file, a sheet or a field that is wrong logs what
// and where and gives null (the player then shows nothing).
std::shared_ptr<const VideoClip> LoadVideoClip(const std::filesystem::path& file);

}  // namespace hc
