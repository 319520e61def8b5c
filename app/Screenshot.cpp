/*
 * Reads the window's pixels back from OpenGL, which needs a current context, and writes such
 * images as PNG files.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace hc {

Image8 ReadFramebuffer(int width, int height) {
  Image8 img;
  img.width = width;
  img.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding, as the `row` arithmetic below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  img.rgba.resize(bottomUp.size());
  // OpenGL delivers the bottom row first, so with a height of 4, row 0 of the image comes from row
  // 3.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  // The window has no use for alpha; a PNG with holes in it would look wrong.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error) {
  if (image.width < 1 || image.height < 1) {
    error = "nothing to write";
    return false;
  }
  std::error_code ec;
  // `ec` is not consulted: if the folder is still missing, the write below fails and reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace hc
