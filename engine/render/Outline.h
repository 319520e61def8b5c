#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Camera;
class MeshRenderer;

// How the outline pass looks. Registered renderers are drawn into an offscreen buffer in one of
// three line colours (or erasing, which cuts a hole other outlines do not draw into); lines are
// then drawn along the edges of what the buffer holds, over the finished image. Scene files set it
// as a record ("settings" of the game's outline renderer) under these same names.
struct OutlineSettings {
  // Line width in pixels at a 720-pixel-high screen; it grows and shrinks with the screen's height
  // when scaleWithScreenSize is set, so an outline looks the same on every window size.
  float lineThickness = 1.25f;
  // How strongly the line covers the image (0 invisible, 1 opaque).
  float lineIntensity = 0.5f;
  // How much of the line colour tints the inside of an outlined shape.
  float fillAmount = 0.2f;
  // The three line colours an outline picks from (OutlineTarget::color).
  Color lineColor0{1, 0, 0, 1};
  Color lineColor1{0, 1, 0, 1};
  Color lineColor2{0, 0, 1, 1};
  // Lines added to the image instead of blended over it.
  bool additiveRendering = false;
  // Only the faces of a shape that point at the camera go into the buffer.
  bool backfaceCulling = true;
  // The inside is tinted with fillColor instead of the line colour.
  bool useFillColor = false;
  Color fillColor{0, 0, 1, 1};
  // Diagonal neighbours count too, which rounds the lines' corners.
  bool cornerOutlines = false;
  // Where two outlined shapes of different colours meet, a line is drawn between them.
  bool addLinesBetweenColors = false;
  bool scaleWithScreenSize = true;
  // Buffer coverage above this counts as inside a shape.
  float alphaCutoff = 0.5f;
  // The buffer is read upside down (for back ends whose offscreen buffers are flipped).
  bool flipY = false;

  static constexpr float kReferenceHeight = 720.f;
  // The line width in pixels for a screen this many pixels high (at least one pixel).
  float PixelThickness(int screenHeight) const;

  static void Describe(Fields<OutlineSettings>& f);
};

struct OutlineTarget {
  Ref<MeshRenderer> renderer;
  int color = 1;  // 0, 1 or 2: lineColor0..2
  bool erase = false;
};

// What the game's outline renderer asks for this frame: a source camera (the main camera when
// empty) and the renderers to outline, in the order they were registered. A target whose renderer
// is gone, hidden, not seen by the camera or on a layer the camera does not draw is skipped.
struct OutlinePass {
  OutlineSettings settings;
  Ref<Camera> sourceCamera;
  std::vector<OutlineTarget> targets;
};

}  // namespace hc
