#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hc {

// RGBA pixels, rows from the top, as PNG files store them.
struct Image8 {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// What the window shows now (the back buffer, before it is swapped), top row first.
Image8 ReadFramebuffer(int width, int height);
// False, with the reason, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error);

}  // namespace hc
