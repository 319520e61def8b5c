#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

class DataReader;

// A named image. Borders (left, bottom, right, top, in pixels) mark the corners a nine-slice draw
// keeps unstretched (rounded rectangles).
struct Sprite {
  std::string name;
  std::filesystem::path file;
  int width = 0;
  int height = 0;
  Vector4 border{0};
};

// The sprites the UI can name, read from a manifest (assets/sprites/sprites.json):
//   { "sprites": [ { "name": "circle", "file": "circle.png", "border": [0, 0, 0, 0] }, ... ] }
// Files are relative to the manifest; sizes are read from the PNG headers. Pixels are not
// decoded here: the renderer loads the files it draws.
class SpriteLibrary {
 public:
  // Replaces the library with the manifest's sprites. A bad entry (no name, a missing or
  // unreadable file, a file outside the manifest's folder, a malformed border) is logged with the
  // manifest and entry ("assets/sprites/sprites.json: sprites[2].file: ...") and left out; an
  // unreadable or malformed manifest is logged and leaves the library empty. Returns whether
  // every entry loaded.
  bool Load(const std::filesystem::path& manifest);
  // Whether `file` reads as a PNG (for the data check); the problem is logged when not.
  static bool CheckImage(const std::filesystem::path& file);
  const Sprite* Find(std::string_view name) const;
  const std::vector<Sprite>& sprites() const { return sprites_; }
  void Clear() { sprites_.clear(); }

 private:
  // The PNG's size; false with an error on `field` when the file cannot be read or is no PNG.
  static bool ReadImageSize(DataReader& r, const std::filesystem::path& file,
                            std::string_view field, int& width, int& height);

  std::vector<Sprite> sprites_;
};

}  // namespace hc
