/*
 * Setters drop calls that change nothing; real changes go through Changed(), which spoils both
 * cached measurements and asks for a new layout. Layout() and the preferred sizes read through
 * Measured(), which lays the text out again only when its cached answer no longer fits.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hc {

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed();
}

void Text::SetFontFamily(std::string family) {
  if (family == fontFamily_) return;
  fontFamily_ = std::move(family);
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  Changed();
}

void Text::SetFontSize(int size) {
  // Clamped before the comparison, so passing 0 to a label already at size 1 counts as no change.
  size = std::max(size, 1);
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  // NaN never equals itself, so letting it through would dirty the layout on every call. Zero is
  // kept.
  if (!std::isfinite(spacing) || spacing < 0) spacing = 1.f;
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  Changed();
}

void Text::Changed() {
  unwrapped_.valid = wrapped_.valid = false;
  SetLayoutDirty();
}

const TextLayout& Text::Measured(float wrapWidth) const {
  // Separate slots let preferredWidth() and preferredHeight() alternate without evicting each
  // other's result.
  Cache& c = wrapWidth > 0 ? wrapped_ : unwrapped_;
  const UiSystem& ui = UiSystem::Get();
  // The width is compared too, so a resized rectangle measures again without Changed().
  if (!c.valid || c.measurer != ui.measurerVersion() || c.wrapWidth != wrapWidth) {
    c.layout = ui.textMeasurer().Layout(text_, Settings(wrapWidth));
    c.measurer = ui.measurerVersion();
    c.wrapWidth = wrapWidth;
    c.valid = true;
  }
  return c.layout;
}

TextSettings Text::Settings(float wrapWidth) const {
  TextSettings s;
  // A view into this object's string, not a copy: the settings must not outlive it or a family
  // change.
  s.fontFamily = fontFamily_;
  s.style = fontStyle_;
  s.fontSize = static_cast<float>(fontSize_);
  s.lineSpacing = lineSpacing_;
  s.wrapWidth = wrapWidth;
  return s;
}

TextLayout Text::Layout() const {
  RectTransform* rt = rectTransform();
  // A rectangle of no width would put every character on its own line; treat it as unwrapped.
  float width = wrap_ && rt ? std::max(rt->rect().width, 0.f) : 0.f;
  return Measured(width);
}

float Text::preferredWidth() const { return Measured(0).width; }

// With the approximate measurer, "ab cd" at size 14 is 35 wide; in a rectangle 20 wide it takes
// two lines of 16.8, so 33.6.
float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  float width = wrap_ && rt ? std::max(rt->rect().width, 0.f) : 0.f;
  return Measured(width).height;
}

void Text::Describe(Fields<Text>& f) {
  f.Inherit(&Graphic::Describe)
      .Prop("text", &Text::text, &Text::SetText)
      .AssetProp("font", &Text::fontFamily, &Text::SetFontFamily, AssetKind::Font)
      .Prop("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
      .Prop("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Prop("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
      .Prop("wrap", &Text::wrap, &Text::SetWrap)
      .Add("alignment", &Text::alignment)
      .Method("SetText", &Text::SetText);
}

}  // namespace hc
