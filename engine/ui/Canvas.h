#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class GameObject;
class RectTransform;

// The root of a UI tree drawn over the screen. A canvas whose object has no parent rectangle
// covers the whole screen: its RectTransform takes the screen size divided by the scale factor,
// and its Transform is placed so that world units below it are screen pixels. A canvas nested
// under another canvas's rectangle draws as part of that one (its sorting order is not used).
class Canvas final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Canvas>& f);
  enum class ScaleMode {
    ConstantPixelSize,   // scale factor = constantScaleFactor
    ScaleWithScreenSize  // the reference resolution is blown up or shrunk to the screen
  };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  // The screen size the layout was designed for, in pixels.
  Vector2 referenceResolution{1920, 1080};
  // How a screen of another shape than the reference is met.
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // by matchWidthOrHeight
    Expand,              // the canvas never gets smaller than the reference on either axis
    Shrink               // the canvas never gets larger than the reference on either axis
  };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 follows the screen's width, 1 its height, values between blend the two (in log space, so
  // 0.5 treats a screen twice as wide and half as high as the reference like the reference).
  float matchWidthOrHeight = 0.f;
  float constantScaleFactor = 1.f;
  // Higher orders draw on top and get touches first.
  int sortingOrder = 0;

  Canvas() = default;
  Canvas(const Canvas&) = default;

  // The object's canvas, or null (exact type comparison, like RectTransform::Of).
  static Canvas* Of(const GameObject& object);

  // Canvas units to pixels; bad settings (a reference size of 0, a scale of 0) log once and use 1.
  float scaleFactor() const;
  // The canvas size in canvas units.
  Vector2 canvasSize() const;
  // A canvas whose object has no parent rectangle: it sizes itself to the screen.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  // Places the canvas's Transform on the screen (position, no rotation, scale factor).
  void ApplyScreen();
  mutable bool warned_ = false;
};

template <>
struct EnumNames<Canvas::ScaleMode> {
  static constexpr const char* name = "CanvasScaleMode";
  static constexpr EnumEntry<Canvas::ScaleMode> table[] = {
      {Canvas::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {Canvas::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <>
struct EnumNames<Canvas::ScreenMatchMode> {
  static constexpr const char* name = "CanvasScreenMatchMode";
  static constexpr EnumEntry<Canvas::ScreenMatchMode> table[] = {
      {Canvas::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
      {Canvas::ScreenMatchMode::Expand, "Expand"},
      {Canvas::ScreenMatchMode::Shrink, "Shrink"}};
};

}  // namespace hc
