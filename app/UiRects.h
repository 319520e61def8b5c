#pragma once

#include <filesystem>
#include <string>

namespace hc {

// Where the UI sits on the screen: every object with a rectangle, in every loaded scene, as JSON
// {"screen": [w, h], "widgets": [{"path": "HUD/...", "shown": true, "rect": [x, y, width,
// height]}, ...]} in pixels from the bottom-left corner. Hidden objects are listed too, where
// they would appear (a button the cat offers only while aiming), with "shown" false. Written with
// the screenshot, so a test can check the layout of a real window. False, with the reason, when
// the file cannot be written.
bool WriteUiRects(const std::filesystem::path& file, int screenWidth, int screenHeight,
                  std::string& error);

}  // namespace hc
