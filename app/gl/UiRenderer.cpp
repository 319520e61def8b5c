/*
 * Turns the ordered list of UI items into textured triangles in window pixels and draws them over
 * whatever the window's framebuffer holds. Draw sets the GL state once, then passes each image,
 * text or particle effect to its Add method, which selects a texture through Use and queues
 * vertices. A texture change flushes the queue, so paint order is kept while neighbours with the
 * same texture share a draw call. Glyphs are built in a CPU-side atlas that is copied to its
 * texture when its version changes. Init has to succeed before the first Draw.
 */
#include "app/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"

namespace hc::gl {
namespace {

// Positions arrive in pixels with y upwards: on a 1920-pixel-wide screen, x = 480 becomes 480 /
// 1920 * 2 - 1 = -0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glyph atlas has only a red channel, so mode 1 reads it as coverage and takes the colour from
// the vertex; mode 0 tints an ordinary texture.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = vMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Segments of a full radial fill; the rectangle's corners are added where the sweep passes them.
constexpr int kRadialSegments = 64;

}  // namespace

// The GL context must still be current here.
UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
  if (!program_.Build("ui", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Nine floats per vertex, at float offsets 0, 2, 4 and 8; they must match the order in which
  // Quad fills a Vertex. The buffer is already bound, because each attribute pointer records the
  // buffer bound at that moment.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Only reserves storage; AddText uploads the pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.size(), atlas_.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  // Glyphs sit on whole pixels at their own size: sampled as they are.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return CheckErrors("UI set-up");
}

// Null for an unknown name as well as for a file that did not load; callers then draw with the
// white texture. The border is written only when the sprite is known, so callers set it to zero
// first.
const Texture2D* UiRenderer::SpriteTexture(const std::string& name, Vector4& border) {
  const Sprite* s = UiSystem::Get().sprites().Find(name);
  if (!s) return nullptr;
  border = s->border;
  auto it = sprites_.find(name);
  if (it == sprites_.end())
    it = sprites_.emplace(name, Texture2D::Load(s->file)).first;  // null stays: logged once
  return it->second.get();
}

// Queued vertices belong to the old texture, so they are drawn before the switch. Textures A, A,
// B, A in a row cost three draw calls.
void UiRenderer::Use(GLuint texture) {
  if (texture == current_) return;
  Flush();
  current_ = texture;
}

// Relies on the program, vertex array and buffer that Draw has bound.
void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, current_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

// Corners go round the rectangle, starting at the origin corner and then up, so the two triangles
// share the diagonal from 0 to 2.
void UiRenderer::Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color c, float mode) {
  auto v = [&](int i) {
    return Vertex{p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, mode};
  };
  vertices_.insert(vertices_.end(), {v(0), v(1), v(2), v(0), v(2), v(3)});
}

void UiRenderer::AddImage(const Image& image, const Frame& fr, Color color) {
  Vector4 border{0};
  const Texture2D* tex = image.sprite.empty() ? nullptr : SpriteTexture(image.sprite, border);
  // A video player on the image's object shows its picture, as it is, in place of the sprite.
  VideoPlayer* video = videos_ ? videos_->On(image.gameObject()) : nullptr;
  if (video && video->texture()) {
    Use(resources_.TextureFor(*video));
    // The tint is dropped but the alpha stays, so a video still fades with its image.
    color = {1, 1, 1, color.a};
  } else {
    Use(tex ? resources_.TextureFor(*tex) : resources_.White());
  }

  // The part of the rectangle drawn, in its 0..1 space; a sprite keeping its aspect shrinks to fit.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // Measured along the edges, so a rotated rectangle keeps its true size.
  Vector2 sizePx{glm::length(fr.across), glm::length(fr.up)};
  if (image.preserveAspect && tex && sizePx.x > 0 && sizePx.y > 0) {
    float want = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
    float have = sizePx.x / sizePx.y;
    // A square sprite in a 200 x 100 rectangle has want 1 and have 2, so w is 0.5 and the picture
    // spans 0.25 to 0.75 across.
    if (have > want) {
      float w = want / have;
      u0 = (1 - w) * 0.5f, u1 = u0 + w;
    } else {
      float h = have / want;
      v0 = (1 - h) * 0.5f, v1 = v0 + h;
    }
  }
  auto rectPoint = [&](float u, float v) { return fr.At(u0 + (u1 - u0) * u, v0 + (v1 - v0) * v); };

  const float fill = image.fill();
  if (fill <= 0.f) return;
  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360 &&
      fill < 1.f) {
    // A pie from the centre, starting at the origin's side, swept clockwise or not; the rectangle's
    // corners are visited so that its edges stay straight.
    const float startAngle[] = {180.f, 90.f, 0.f, 270.f};  // bottom, right, top, left; 0 = up
    float start = startAngle[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow clockwise from up, and the sign of the sweep carries the direction: a quarter
    // fill from the top runs from 0 to 90, or to -90 anticlockwise.
    float sweep = 360.f * fill * (image.fillClockwise ? 1.f : -1.f);
    std::vector<float> angles;
    for (int i = 0; i <= kRadialSegments; ++i)
      angles.push_back(start + sweep * static_cast<float>(i) / kRadialSegments);
    for (float corner : {45.f, 135.f, 225.f, 315.f}) {
      // The sweep may run below 0 or past 360, so each corner is tried on several turns. From 270
      // with a sweep of 180, the corner at 45 is found as 405. The sweep is under a full turn, so
      // a corner is added at most once.
      for (float k = -720.f; k <= 720.f; k += 360.f) {
        float a = corner + k;
        if ((a - start) * sweep > 0 && std::fabs(a - start) < std::fabs(sweep)) angles.push_back(a);
      }
    }
    // Multiplying by the sweep makes the key grow along the direction of travel for both signs. A
    // corner equal to a sampled angle only adds a triangle of no area.
    std::sort(angles.begin(), angles.end(),
              [&](float a, float b) { return (a - start) * sweep < (b - start) * sweep; });
    // Stretches the direction until its larger component is 0.5, which lands on the unit square's
    // border: 45 degrees gives (1, 1), 90 gives (1, 0.5).
    auto edge = [&](float degrees) {
      float r = degrees * Mathf::Deg2Rad;
      Vector2 d{std::sin(r), std::cos(r)};
      float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
      return Vector2(0.5f) + d * t;
    };
    Vector2 c = {0.5f, 0.5f};
    // Each point serves as position and texture coordinate alike, so the pie uncovers the sprite
    // without distorting it.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      Vector2 a = edge(angles[i]), b = edge(angles[i + 1]);
      for (Vector2 q : {c, a, b})
        vertices_.push_back({rectPoint(q.x, q.y).x, rectPoint(q.x, q.y).y, q.x, q.y, color.r,
                             color.g, color.b, color.a, 0.f});
    }
    return;
  }
  float fu0 = 0, fu1 = 1, fv0 = 0, fv1 = 1;
  if (image.type == Image::Type::Filled && fill < 1.f) {
    // Origin 1 keeps the far end: a fill of 0.3 leaves 0.7 to 1, any other origin 0 to 0.3. The
    // texture coordinates are cut equally, so the picture is cropped, not squeezed.
    bool fromEnd = image.fillOrigin == 1;
    if (image.fillMethod == Image::FillMethod::Horizontal)
      (fromEnd ? fu0 : fu1) = fromEnd ? 1 - fill : fill;
    else
      (fromEnd ? fv0 : fv1) = fromEnd ? 1 - fill : fill;
  }

  const bool sliced = tex && image.type == Image::Type::Simple && border != Vector4(0) &&
                      sizePx.x > 0 && sizePx.y > 0;
  if (!sliced) {
    Vector2 p[4] = {rectPoint(fu0, fv0), rectPoint(fu0, fv1), rectPoint(fu1, fv1),
                    rectPoint(fu1, fv0)};
    Vector2 uv[4] = {{fu0, fv0}, {fu0, fv1}, {fu1, fv1}, {fu1, fv0}};
    Quad(p, uv, color, 0.f);
    return;
  }
  // Nine slices: the borders keep their pixel size (shrunk only when the rectangle is smaller).
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  // One factor for both axes keeps the corners in proportion. Borders of 20 + 20 in a width of 30
  // give 0.75: 15 pixels each and an empty middle. The floor of 1 avoids dividing by zero on an
  // axis without borders.
  float scale = std::min({1.f, sizePx.x / std::max(border.x + border.z, 1.f),
                          sizePx.y / std::max(border.y + border.w, 1.f)});
  const float xs[4] = {0, border.x * scale / sizePx.x, 1 - border.z * scale / sizePx.x, 1};
  const float ys[4] = {0, border.y * scale / sizePx.y, 1 - border.w * scale / sizePx.y, 1};
  // The cuts in the texture stay unscaled, so a shrunken border still shows all its texels.
  const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
  const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Vector2 p[4] = {rectPoint(xs[i], ys[j]), rectPoint(xs[i], ys[j + 1]),
                      rectPoint(xs[i + 1], ys[j + 1]), rectPoint(xs[i + 1], ys[j])};
      Vector2 uv[4] = {
          {us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
      Quad(p, uv, color, 0.f);
    }
}

void UiRenderer::AddText(const Text& text, const UiDrawItem& item, const Frame& fr) {
  if (text.text().empty() || item.color.a <= 0.f) return;
  RectTransform* rt = text.rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  float widthPx = glm::length(fr.across), heightPx = glm::length(fr.up);
  // These sizes are divisors below.
  if (widthPx <= 0 || heightPx <= 0 || std::fabs(local.width) <= 0) return;
  TextBlock block;
  block.text = text.text();
  block.layout = text.Layout();
  block.family = text.fontFamily();
  block.style = text.fontStyle();
  block.fontSize = static_cast<float>(text.fontSize());
  block.alignment = text.alignment;
  // A rectangle 200 units wide that covers 400 pixels gives 2, so glyphs are made at their size on
  // screen.
  block.pixelsPerUnit = widthPx / std::fabs(local.width);
  // Laid out in an upright rectangle of the same size, then carried onto the real one.
  block.rect = {0, 0, widthPx, heightPx};
  glyphs_.clear();
  if (!BuildGlyphQuads(fonts_, atlas_, block, glyphs_)) {
    if (!warnedFull_)
      Log::Info("Glyph atlas full: starting it over (some text may flicker for a frame)");
    warnedFull_ = true;
    Flush();
    atlas_.Clear();
    // Quads from the failed attempt point at places in the atlas that no longer hold, so the whole
    // text is built again.
    glyphs_.clear();
    BuildGlyphQuads(fonts_, atlas_, block, glyphs_);
  }
  if (atlas_.version() != atlasVersion_) {
    Flush();  // quads already queued read the atlas as it was
    // This does not disturb the batch, since Flush binds its own texture before drawing.
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are single bytes without padding; the default alignment of 4 would misread widths that
    // are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.size(), atlas_.size(), GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data());
    atlasVersion_ = atlas_.version();
  }
  Use(atlasTexture_);
  for (const GlyphQuad& q : glyphs_) {
    auto at = [&](float x, float y) { return fr.At(x / widthPx, y / heightPx); };
    Vector2 p[4] = {at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y),
                    at(q.max.x, q.min.y)};
    Vector2 uv[4] = {{q.uvMin.x, q.uvMin.y},
                     {q.uvMin.x, q.uvMax.y},
                     {q.uvMax.x, q.uvMax.y},
                     {q.uvMax.x, q.uvMin.y}};
    Quad(p, uv, item.color, 1.f);
  }
}

// Particle centres are used directly as window pixels, without the item's frame, and their squares
// stay upright.
void UiRenderer::AddParticles(const UiParticles& effect) {
  effect.CollectQuads(particles_);
  if (particles_.empty()) return;
  Vector4 border{0};
  const Texture2D* tex = effect.sprite.empty() ? nullptr : SpriteTexture(effect.sprite, border);
  Use(tex ? resources_.TextureFor(*tex) : resources_.White());
  static constexpr Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const UiParticles::Quad& q : particles_) {
    if (q.color.a <= 0.f || q.halfSize <= 0.f) continue;
    const Vector2 c = q.center;
    const float h = q.halfSize;
    const Vector2 p[4] = {
        {c.x - h, c.y - h}, {c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}};
    Quad(p, uv, q.color, 0.f);
  }
}

// Items are painted in list order with no depth test, so later ones cover earlier ones.
void UiRenderer::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
  if (items.empty()) return;
  width_ = width;
  height_ = height;
  videos_ = VideoPlayback::Find();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one, so half-transparent UI over an opaque pixel leaves 0.5
  // + 0.5 = 1 instead of 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.Uniform("uTexture"), 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  current_ = 0;
  for (const UiDrawItem& item : items) {
    // Corner 0 is the origin, corner 3 lies across from it and corner 1 above it; the edges may be
    // rotated.
    Frame fr{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      if (item.color.a > 0.f) AddImage(*image, fr, item.color);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      AddText(*text, item, fr);
    } else if (const auto* effect = dynamic_cast<const UiParticles*>(item.graphic)) {
      AddParticles(*effect);
    }
  }
  // Use flushes only on a change of texture, so the last batch is still waiting here.
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  CheckErrors("UI drawing");
}

}  // namespace hc::gl
