#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

// An RGBA picture in memory (8 bits a channel, rows bottom to top as the GPU samples them).
// Like meshes, textures never change once shared; the id tells GPU caches apart.
class Texture2D {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Repeat, Clamp };

  // Null, with an error line, for a size below 1 or pixels that do not fill it.
  static std::shared_ptr<const Texture2D> Create(std::string name, int width, int height,
                                                 std::vector<uint8_t> rgba,
                                                 Filter filter = Filter::Bilinear,
                                                 Wrap wrap = Wrap::Repeat);
  // A PNG (or any picture stb_image reads). Null, with an error line naming the file, when it
  // cannot be read.
  static std::shared_ptr<const Texture2D> Load(const std::filesystem::path& file);
  // A two-colour checkerboard of `cells` × `cells` squares, `cellPixels` pixels each.
  static std::shared_ptr<const Texture2D> Checker(std::string name, Color a, Color b, int cells = 8,
                                                  int cellPixels = 8);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  Filter filter() const { return filter_; }
  Wrap wrap() const { return wrap_; }
  uint64_t id() const { return id_; }

 private:
  Texture2D() = default;
  std::string name_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  Filter filter_ = Filter::Bilinear;
  Wrap wrap_ = Wrap::Repeat;
  uint64_t id_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture2D>;

// How a surface looks: a colour, optionally multiplied by a texture, lit by the scene's lights
// unless unlit. A colour with alpha below 1 is drawn blended, after the opaque surfaces. Renderers
// share materials (sharedMaterial); MeshRenderer::material() gives one renderer its own copy.
class Material {
 public:
  Material() = default;
  explicit Material(Color c, std::string materialName = "Material")
      : name(std::move(materialName)), color(c) {}

  std::string name = "Material";
  Color color = Color::White();
  TexturePtr mainTexture;
  // Texture repeats across the surface's 0..1 coordinates.
  Vector2 textureScale{1, 1};
  // Drawn in its colour whatever the light (screens, lamps, markers).
  bool unlit = false;

  bool transparent() const { return color.a < 0.999f; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace hc
