#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gl/GlProgram.h"
#include "app/gl/GlResources.h"
#include "app/text/FontLibrary.h"
#include "app/text/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiSystem.h"

namespace hc {
class Image;
class Text;
class UiParticles;
class VideoPlayback;
}  // namespace hc

namespace hc::gl {

// Draws the UI over the 3D view, back to front as the UI system lists it: images (a colour or a
// sprite, nine-sliced by the sprite's borders, filled horizontally, vertically or radially) and
// texts (glyphs from the atlas at the pixel size they are seen at). Buttons, sliders and
// joysticks are drawn through the images and texts they are made of.
class UiRenderer {
 public:
  UiRenderer(FontLibrary& fonts, Resources& resources) : fonts_(fonts), resources_(resources) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  void Draw(const std::vector<UiDrawItem>& items, int width, int height);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float mode;  // 0: texture colour, 1: glyph coverage
  };
  // A point of the item's rectangle, from (0, 0) at its bottom-left to (1, 1) at its top-right,
  // on the screen (the corners carry any rotation and scale of the rectangle).
  struct Frame {
    Vector2 origin, across, up;
    Vector2 At(float u, float v) const { return origin + across * u + up * v; }
  };

  void AddImage(const Image& image, const Frame& frame, Color color);
  void AddText(const Text& text, const UiDrawItem& item, const Frame& frame);
  // One sprite quad per particle, facing the screen.
  void AddParticles(const UiParticles& effect);
  // Two triangles from four screen points (bottom-left, top-left, top-right, bottom-right).
  void Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color c, float mode);
  void Use(GLuint texture);
  void Flush();
  const Texture2D* SpriteTexture(const std::string& name, Vector4& border);

  FontLibrary& fonts_;
  Resources& resources_;
  Program program_;
  GlyphAtlas atlas_;
  GLuint atlasTexture_ = 0;
  uint64_t atlasVersion_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  GLuint current_ = 0;
  std::map<std::string, std::shared_ptr<const Texture2D>, std::less<>> sprites_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<UiParticles::Quad> particles_;
  int width_ = 0, height_ = 0;
  const VideoPlayback* videos_ = nullptr;  // this frame's video players, for images showing one
  bool warnedFull_ = false;
};

}  // namespace hc::gl
