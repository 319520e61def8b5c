#pragma once

#include <string>

#include "engine/data/FieldsFwd.h"
#include "engine/ui/Graphic.h"

namespace hc {

// A sprite (or a plain colour when no sprite is named) stretched over the rectangle, optionally
// only partly drawn ("filled"): health bars, timers, the XP bar.
class Image final : public Graphic {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Image>& f);
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where a fill starts. Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
  // radial: 0 bottom, 1 right, 2 top, 3 left.

  // A name from the sprite library (assets/sprites/sprites.json); empty draws a solid rectangle.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Fraction drawn for Type::Filled; read through fill(), which clamps it.
  float fillAmount = 1.f;
  bool preserveAspect = false;

  Image() = default;
  Image(const Image&) = default;

  // fillAmount clamped to [0, 1] (NaN reads as 0); 1 for a simple image.
  float fill() const;
  // Makes the rectangle the sprite's size in pixels (nothing for an unknown sprite).
  void SetNativeSize();

  // Preferred size: the sprite's pixel size when the library knows it.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
};

template <>
struct EnumNames<Image::Type> {
  static constexpr const char* name = "ImageType";
  static constexpr EnumEntry<Image::Type> table[] = {{Image::Type::Simple, "Simple"},
                                                     {Image::Type::Filled, "Filled"}};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr const char* name = "FillMethod";
  static constexpr EnumEntry<Image::FillMethod> table[] = {
      {Image::FillMethod::Horizontal, "Horizontal"},
      {Image::FillMethod::Vertical, "Vertical"},
      {Image::FillMethod::Radial360, "Radial360"}};
};

}  // namespace hc
