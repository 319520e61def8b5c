#pragma once

#include <cstdint>
#include <string>

#include "engine/data/FieldsFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextMeasurer.h"

namespace hc {

// A text label. The properties that change its size are set through setters, which ask the
// layouts around it to run again at the end of the frame; colour and alignment are plain fields.
// Measuring goes through the UI system's TextMeasurer (an approximation until the desktop shell
// plugs in real fonts).
class Text final : public Graphic {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Text>& f);
  TextAnchor alignment = TextAnchor::UpperLeft;

  Text() = default;
  Text(const Text&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  // A family name from the fonts list ("NotoSans", "NotoSansCJK-JP"…); the renderer resolves it.
  const std::string& fontFamily() const { return fontFamily_; }
  void SetFontFamily(std::string family);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  int fontSize() const { return fontSize_; }
  // Sizes below 1 are taken as 1.
  void SetFontSize(int size);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  // Wrapping breaks lines at the rectangle's width; without it lines only break at '\n'.
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap);

  // The lines as they fit the current rectangle, for the renderer.
  TextLayout Layout() const;

  // Preferred width: the widest line unwrapped. Preferred height: the lines at the current width.
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  TextSettings Settings(float wrapWidth) const;
  // Measuring runs several times per layout pass; the last answers are kept until the text, a
  // font setting or the measurer changes.
  const TextLayout& Measured(float wrapWidth) const;
  void Changed();

  struct Cache {
    bool valid = false;
    uint64_t measurer = 0;
    float wrapWidth = 0;
    TextLayout layout;
  };
  mutable Cache unwrapped_;
  mutable Cache wrapped_;

  std::string text_;
  std::string fontFamily_ = "NotoSans";
  FontStyle fontStyle_ = FontStyle::Normal;
  int fontSize_ = 14;
  float lineSpacing_ = 1.f;
  bool wrap_ = true;
};

}  // namespace hc
