/*
 * Makes read-only RGBA textures with one byte per channel, held in ordinary memory. Load decodes a
 * picture file and Checker paints a two-colour board; both pass their pixels to Create, which
 * checks the size and assigns the id. Failure to read, decode or match the size comes back as
 * null, so callers must test the result.
 */
#include <stb/stb_image.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "engine/render/Material.h"

namespace hc {
namespace {

// Atomic, so textures made on different threads get different ids. The first is 1, so 0 is never
// handed out.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Adding a half rounds to the nearest step: 0.5 gives 128. The clamp keeps the value within what a
// byte can hold.
uint8_t Byte(float channel) { return static_cast<uint8_t>(Mathf::Clamp01(channel) * 255.f + 0.5f); }

}  // namespace

std::shared_ptr<const Texture2D> Texture2D::Create(std::string name, int width, int height,
                                                   std::vector<uint8_t> rgba, Filter filter,
                                                   Wrap wrap) {
  // The sides are widened before multiplying, so a large picture does not overflow int. Four bytes
  // per pixel: 2 × 2 needs exactly 16.
  if (width < 1 || height < 1 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Texture '", name, "': ", width, " × ", height, " pixels need ",
               static_cast<long long>(width) * height * 4, " bytes, got ", rgba.size());
    return nullptr;
  }
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->name_ = std::move(name);
  t->width_ = width;
  t->height_ = height;
  t->rgba_ = std::move(rgba);
  t->filter_ = filter;
  t->wrap_ = wrap;
  t->id_ = NextTextureId();
  return t;
}

std::shared_ptr<const Texture2D> Texture2D::Load(const std::filesystem::path& file) {
  DataReader r = DataReader::ForFile(file);
  const std::optional<std::string> bytes = r.ReadFile(file, DataKind::Image);
  if (!bytes) {
    r.Finish("nothing is drawn with it");
    return nullptr;
  }
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int length = static_cast<int>(bytes->size());
  int w = 0, h = 0, channels = 0;
  // The header's size first: a small file may claim a picture too large to decode.
  if (!stbi_info_from_memory(encoded, length, &w, &h, &channels)) {
    r.Error("", "not a picture (", stbi_failure_reason(), ")");
  } else if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4 >
             DataReader::MaxBytes(DataKind::Image)) {
    r.Error("", w, " × ", h, " pixels, more than an image may hold");
  }
  // Both header errors leave through here, before any pixels are decoded.
  if (!r.ok()) {
    r.Finish("nothing is drawn with it");
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds, so the row size below fits grey and RGB
  // pictures too.
  stbi_uc* data = stbi_load_from_memory(encoded, length, &w, &h, &channels, 4);
  if (!data) {
    r.Error("", "cannot be decoded (", stbi_failure_reason(), ")");
    r.Finish("nothing is drawn with it");
    return nullptr;
  }
  // Files store the top row first; the GPU samples the bottom row at v = 0.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // Rows are copied in reverse order: with h = 3, file row 0 lands in row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(h - 1 - y) * row,
                data + static_cast<size_t>(y) * row, row);
  // The decoder's buffer must be released by stb; rgba already holds its own copy.
  stbi_image_free(data);
  return Create(file.stem().string(), w, h, std::move(rgba));
}

std::shared_ptr<const Texture2D> Texture2D::Checker(std::string name, Color a, Color b, int cells,
                                                    int cellPixels) {
  // At least 1 each, as cellPixels is a divisor below and Create rejects an empty picture.
  cells = std::max(cells, 1);
  cellPixels = std::max(cellPixels, 1);
  const int size = cells * cellPixels;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division finds the cell, and an even sum of column and row takes a: with 8-pixel
      // cells, pixel (9, 3) is in cell (1, 0) and gets b.
      const Color& c = ((x / cellPixels + y / cellPixels) % 2 == 0) ? a : b;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(c.a);
    }
  }
  // Point filtering keeps the cell edges sharp when magnified.
  return Create(std::move(name), size, size, std::move(rgba), Filter::Point);
}

}  // namespace hc
