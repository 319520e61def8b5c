/*
 * Turns one RenderFrame into a finished picture with OpenGL. Draw refreshes the sun's shadow map,
 * picks the window or an off-screen target, draws the scene there and copies an off-screen result
 * to the window. Meshes go through Prepare, which fills the shared instance list and buffer, and
 * then DrawBatches, which draws from them, so a batch list is good until the next Prepare. Init
 * has to succeed before the first Draw, with the GL context current. The passes also share GL
 * state such as culling, blending and depth writes, so each relies on what the one before it left
 * set.
 */
#include "app/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "app/gl/SceneShaders.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace hc::gl {
namespace {

// Particles fade out over the last part of their life.
constexpr float kParticleFadeFrom = 0.7f;

// Points attributes 3 to 8 at the instance numbered `first`: four model columns, then colour, then
// params. The stride of 24 floats (96 bytes) must match the Instance struct. Moving the pointers
// stands in for a base-instance draw, which GL 3.3 and GLES 3.0 lack. With `first` 10 the base is
// 960, and the colour (i = 4, attribute 7) is read from byte 1024.
void SetInstanceAttributes(GLuint instanceVbo, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei stride = 24 * sizeof(float);
  const size_t base = first * stride;
  for (int i = 0; i < 6; ++i) {
    GLuint loc = static_cast<GLuint>(3 + i);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    // Advances once per instance, not per vertex, so a whole mesh shares one matrix and colour.
    glVertexAttribDivisor(loc, 1);
  }
}

void Matrix(GLint location, const Matrix4x4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

// The GL context must still be current here. Names still at 0, from targets that were not needed
// or an Init that stopped early, are ignored by the glDelete calls.
SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowDepth_);
  glDeleteFramebuffers(1, &stillFbo_);
  glDeleteTextures(1, &stillDepth_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteFramebuffers(1, &outlineFbo_);
  glDeleteTextures(1, &outlineColor_);
  glDeleteRenderbuffers(1, &outlineDepth_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &sceneFbo_);
  glDeleteRenderbuffers(1, &sceneColor_);
  glDeleteRenderbuffers(1, &sceneDepth_);
}

// Stops at the first failure with the reason in `error`; whatever was made by then is released by
// the destructor. The shadow maps and lit programs come from SetQuality, while the scene and
// outline targets wait until a frame needs them.
bool SceneRenderer::Init(std::string& error, const RenderQuality& quality) {
  using namespace shaders;
  const std::string instanced = kInstanceInputs;
  if (!flat_.Build("flat", instanced + kFlatVertex, kFlatFragment, error)) return false;
  if (!particles_.Build("particles", kParticleVertex, kParticleFragment, error)) return false;
  if (!outlineComposite_.Build("outline", kFullScreenVertex, kOutlineFragment, error)) return false;
  glGenBuffers(1, &instanceVbo_);
  if (!SetQuality(quality, error)) return false;

  // In order around the square, since ParticlePass draws them as a four-vertex triangle fan.
  const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  // Each particle is 8 floats: attribute 1 (position and size) starts at byte 0, attribute 2
  // (colour) at byte 16. The vertex array remembers the buffer, so ParticlePass can refill it
  // without setting the pointers again.
  for (GLuint loc : {1u, 2u}) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>((loc - 1) * 4 * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  // A core profile refuses to draw without a vertex array bound, even when no attribute is read,
  // as in the outline's full-screen triangle.
  glGenVertexArrays(1, &emptyVao_);
  return CheckErrors("renderer set-up");
}

// Builds both lit variants now, so a shader error is reported here and not in the middle of a
// frame. `quality_` is assigned last, so a failure leaves the previous settings in place.
bool SceneRenderer::SetQuality(const RenderQuality& quality, std::string& error) {
  if (!Lit(quality.shadowTaps, true, error) || !Lit(quality.shadowTaps, false, error)) return false;
  if (!EnsureShadowMap(quality.shadowMapSize, error)) return false;
  quality_ = quality;
  return true;
}

const Program* SceneRenderer::Lit(int taps, bool textured, std::string& error) {
  // Packs both choices into one number: 9 taps give 18 plain and 19 textured, 1 tap gives 2 and 3,
  // so no two variants collide.
  const int key = taps * 2 + (textured ? 1 : 0);
  auto& slot = lit_[key];
  if (slot) return slot.get();
  auto p = std::make_unique<Program>();
  // The defines go ahead of the source so the preprocessor can pick the variant; Program::Build
  // supplies the version line, which GLSL wants first.
  const std::string fragment = "#define SHADOW_TAPS " + std::to_string(taps) +
                               "\n#define TEXTURED " + (textured ? "1" : "0") + "\n" +
                               shaders::kLitFragment;
  if (!p->Build("lit", std::string(shaders::kInstanceInputs) + shaders::kLitVertex, fragment,
                error)) {
    // Drops the empty slot that the lookup above created, so the map holds built programs alone
    // and a later call tries again.
    lit_.erase(key);
    return nullptr;
  }
  // Sampler units are stored in the program and need setting just once: the surface on unit 0, the
  // shadow map on unit 1, as DrawScene binds them. The plain variant may have no uTexture; its
  // location is then -1, which GL ignores.
  p->Use();
  glUniform1i(p->Uniform("uTexture"), 0);
  glUniform1i(p->Uniform("uShadowMap"), 1);
  slot = std::move(p);
  return slot.get();
}

// Keeps both maps at one size, because ShadowPass copies the still map onto the other texel for
// texel. Reallocating discards their contents, which is why the remembered version is reset too.
bool SceneRenderer::EnsureShadowMap(int size, std::string& error) {
  if (shadowDepth_ && size == shadowMapSize_) return true;
  if (!MakeShadowTarget(shadowFbo_, shadowDepth_, size) ||
      !MakeShadowTarget(stillFbo_, stillDepth_, size)) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }
  shadowMapSize_ = size;
  stillVersion_ = 0;  // drawn anew at this size
  return true;
}

// Makes the names on the first call and reuses them afterwards, so a change of size only replaces
// the storage. Leaves framebuffer 0 bound.
bool SceneRenderer::MakeShadowTarget(GLuint& fbo, GLuint& depth, int size) {
  if (!depth) {
    glGenTextures(1, &depth);
    glGenFramebuffers(1, &fbo);
  }
  // The sun's depth, compared in the shader's lookups.
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With comparison on, linear filtering blends the results of neighbouring comparisons and not
  // the depths themselves, which gives a soft step between lit and shadowed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; desktop GL 3.3
  // may otherwise call the framebuffer incomplete. The setting belongs to this framebuffer and
  // stays with it.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Reallocates when the size or sample count differs from the last call. Renderbuffers are enough
// because the result is blitted and never sampled by a shader.
bool SceneRenderer::EnsureSceneTarget(int w, int h) {
  const int samples = quality_.msaaSamples;
  if (w == 0 || h == 0) return false;
  if (sceneFbo_ && w == sceneW_ && h == sceneH_ && samples == sceneSamples_) return true;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  sceneW_ = w;
  sceneH_ = h;
  sceneSamples_ = samples;
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Drawn straight to the window instead, at full size and without smoothing.
    Log::Warning("the off-screen scene of ", w, "x", h, " with ", samples,
                 " samples cannot be made; drawing to the window");
    // Changing the quality itself keeps Draw from asking for the target again each frame, until
    // SetQuality sets new values.
    quality_.msaaSamples = 0;
    quality_.renderScale = 1.f;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  return true;
}

// Keeps the items in their given order and merges neighbours only: textures A, A, B, A on one mesh
// make three batches, with first 0, 2, 3 and counts 2, 1, 1. Blended surfaces depend on that
// order. Replaces the contents of `instances_` and the instance buffer, so draw the batches before
// calling this again.
void SceneRenderer::Prepare(std::span<const DrawItem> items, std::vector<Batch>& batches) {
  instances_.clear();
  batches.clear();
  for (const DrawItem& item : items) {
    const Material* m = item.material;
    GLuint texture = 0;
    // The order of choice is the video's picture, then the material's texture, then white. A
    // player showing nothing gives 0 and so falls through to the next one.
    if (item.video) texture = resources_.TextureFor(*item.video);
    if (!texture && m && m->mainTexture) texture = resources_.TextureFor(*m->mainTexture);
    if (!texture) texture = resources_.White();
    Instance in;
    std::memcpy(in.model, glm::value_ptr(item.model), sizeof in.model);
    Color c = m ? m->color : Color::White();
    if (item.video) c = {1, 1, 1, c.a};  // a screen shows its picture as it is
    in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
    // Video surfaces count as unlit, so lighting does not darken the picture.
    in.params[0] = (m && m->unlit) || item.video ? 1.f : 0.f;
    in.params[1] = item.renderer && item.renderer->receiveShadows ? 1.f : 0.f;
    in.params[2] = m ? m->textureScale.x : 1.f;
    in.params[3] = m ? m->textureScale.y : 1.f;
    if (!batches.empty() && batches.back().mesh == item.mesh && batches.back().texture == texture)
      ++batches.back().count;
    else
      batches.push_back({item.mesh, texture, instances_.size(), 1});
    instances_.push_back(in);
  }
  // New storage on each upload lets the driver keep the old data for draws still in flight without
  // making this call wait.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

// The caller has the program in use and its uniforms set. Without `textured` no texture is bound,
// which suits the depth-only, flat and plain lit programs.
void SceneRenderer::DrawBatches(std::span<const Batch> batches, bool textured) {
  for (const Batch& b : batches) {
    const Resources::GpuMesh& g = resources_.MeshFor(*b.mesh);
    // A mesh without indices draws nothing and is left out of the statistics.
    if (g.indexCount == 0) continue;
    glBindVertexArray(g.vao);
    SetInstanceAttributes(instanceVbo_, b.first);
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, b.texture);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.count);
  }
  glBindVertexArray(0);
}

// Casters are split in two: the first `stillCasters` do not move and are redrawn when the frame's
// version number changes, the rest are drawn each frame. With 200 casters of which 195 are still,
// an ordinary frame draws 5 and copies the rest as depth.
void SceneRenderer::ShadowPass(const RenderFrame& f) {
  glViewport(0, 0, shadowMapSize_, shadowMapSize_);
  // Clamped so that a count larger than the list cannot make the subspan or the subtraction below
  // run out of range.
  const size_t still = std::min(f.sun.stillCasters, f.sun.casters.size());
  if (f.sun.stillVersion != stillVersion_) {
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(f, 0, still);
    stillVersion_ = f.sun.stillVersion;
  }
  shadowSampled_ = stillDepth_;
  // Nothing moves, so the still map is sampled directly and the copy is saved.
  if (still == f.sun.casters.size()) return;
  // The moving casters over a copy of the still ones.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  // The copy covers the whole map, so no clear is needed first. Depth can only be blitted with
  // GL_NEAREST and between equal formats, which MakeShadowTarget gives both maps.
  glBlitFramebuffer(0, 0, shadowMapSize_, shadowMapSize_, 0, 0, shadowMapSize_, shadowMapSize_,
                    GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  DrawCasters(f, still, f.sun.casters.size() - still);
  shadowSampled_ = shadowDepth_;
}

// Draws into whichever framebuffer and viewport ShadowPass has set. Culling is left off
// afterwards; DrawScene turns it on again.
void SceneRenderer::DrawCasters(const RenderFrame& f, size_t first, size_t count) {
  if (count == 0) return;
  flat_.Use();
  Matrix(flat_.Uniform("uViewProjection"), f.sun.shadowViewProjection);
  // Both faces go in, pushed back a little: thin boxes and planes cast too, without acne.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  Prepare(std::span<const DrawItem>(f.sun.casters).subspan(first, count), batches_);
  DrawBatches(batches_, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Draw(const RenderFrame& f) {
  stats_ = {};
  resources_.BeginFrame();
  const bool shadows = f.hasCamera && f.sun.present && f.sun.shadows != Light::Shadows::None;
  // Set before any clear, since glClear leaves depth untouched while depth writes are off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  shadowSampled_ = shadowDepth_;
  if (shadows) ShadowPass(f);

  // The scene's own pixels: the window's, or an off-screen target at the render scale.
  const float scale = std::clamp(quality_.renderScale, 0.25f, 1.f);
  // At scale 0.75 a window of 1920 × 1080 gives 1440 × 810. At least one pixel is kept each way,
  // as rounding a tiny window could reach 0.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.height) * scale)));
  // The target is requested only when size or smoothing calls for it. If it cannot be made, the
  // frame goes to the window at full size.
  const bool offScreen =
      (w != f.width || h != f.height || quality_.msaaSamples > 0) && EnsureSceneTarget(w, h);
  const GLuint target = offScreen ? sceneFbo_ : 0;
  const int tw = offScreen ? w : f.width, th = offScreen ? h : f.height;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, tw, th);
  // Cleared even without a camera, so such a frame shows the plain background.
  glClearColor(f.background.r, f.background.g, f.background.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (f.hasCamera) DrawScene(f, shadows, target, tw, th);
  if (offScreen) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A smoothed target resolves at its own size; a smaller one is stretched over the window.
    const bool resolve = tw == f.width && th == f.height;
    // GL accepts a multisampled source only when both rectangles have the same size. The preset
    // levels respect this: High smooths at full scale, and Low shrinks without samples.
    glBlitFramebuffer(0, 0, tw, th, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT,
                      resolve ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    ++stats_.drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  CheckErrors("scene drawing");
}

void SceneRenderer::DrawScene(const RenderFrame& f, bool shadows, GLuint target, int w, int h) {
  std::string error;
  // Hard shadows use a single lookup whatever the quality level, so that variant may be built on
  // the first frame that asks for it.
  const int taps = f.sun.shadows == Light::Shadows::Hard ? 1 : quality_.shadowTaps;
  const Program* lit = Lit(taps, true, error);
  const Program* plain = Lit(taps, false, error);
  if (!lit || !plain) lit = plain = Lit(quality_.shadowTaps, true, error);
  if (!lit) return;
  // About one and a half texels of the shadow map, in metres.
  const Matrix4x4& svp = f.sun.shadowViewProjection;
  // The length of the matrix's first row tells how far clip x moves per metre. Clip space is 2
  // wide, so a row length of 0.05 means a map 40 m across; at 1024 texels that is about 0.039 m a
  // texel, and the offset below is about 0.059 m.
  float perMetre = std::sqrt(svp[0][0] * svp[0][0] + svp[1][0] * svp[1][0] + svp[2][0] * svp[2][0]);
  const float mapSize = static_cast<float>(shadowMapSize_);
  float texelMetres = perMetre > 0 ? 2.f / (perMetre * mapSize) : 0.f;
  const Vector3 toLight = -f.sun.direction;
  // Without a sun the light colour becomes zero and lit surfaces keep the ambient light alone.
  const float k = f.sun.present ? f.sun.intensity : 0.f;
  // Uniforms belong to a program, so both variants need the full set.
  for (const Program* p : {plain, lit}) {
    p->Use();
    Matrix(p->Uniform("uViewProjection"), f.viewProjection);
    Matrix(p->Uniform("uShadowViewProjection"), f.sun.shadowViewProjection);
    glUniform1f(p->Uniform("uShadowNormalOffset"), shadows ? texelMetres * 1.5f : 0.f);
    glUniform3f(p->Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(p->Uniform("uLightColor"), f.sun.color.r * k, f.sun.color.g * k, f.sun.color.b * k);
    glUniform3f(p->Uniform("uAmbient"), f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform1f(p->Uniform("uShadowStrength"), shadows ? f.sun.shadowStrength : 0.f);
    glUniform1f(p->Uniform("uShadowTexel"), 1.f / mapSize);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSampled_ ? shadowSampled_ : shadowDepth_);
  // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);

  // Our meshes turn outwards by the right-hand rule in a world whose forward is +Z; the view
  // mirrors Z for GL, so front faces come out clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  Prepare(f.opaque, batches_);
  // Untextured surfaces (most of the house) skip the texture lookup; their order among the
  // opaque ones does not matter.
  const GLuint white = resources_.White();
  // Surfaces without a texture were given the white one in Prepare, which is how they are told
  // apart here. Moving batches about is harmless, as each keeps its own `first` into the instance
  // buffer.
  auto untextured = std::stable_partition(batches_.begin(), batches_.end(),
                                          [&](const Batch& b) { return b.texture == white; });
  plain->Use();
  DrawBatches(std::span<const Batch>(batches_.begin(), untextured), false);
  lit->Use();
  DrawBatches(std::span<const Batch>(untextured, batches_.end()), true);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but do not write their own, so they
  // cannot hide one another.
  glDepthMask(GL_FALSE);
  ParticlePass(f);
  if (!f.transparent.empty()) {
    lit->Use();
    Prepare(f.transparent, batches_);
    DrawBatches(batches_, true);
  }
  // Depth writes must be back on before OutlinePass, which clears and fills a depth buffer of its
  // own.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  OutlinePass(f, target, w, h);
}

// Gathers the particles of all systems into one buffer and draws them with a single instanced
// call. They are not sorted by distance.
void SceneRenderer::ParticlePass(const RenderFrame& f) {
  if (f.particles.empty()) return;
  std::vector<float> data;
  for (ParticleSystem* ps : f.particles) {
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Vector3 w = ps->WorldPosition(p);
      float age = p.normalizedAge();
      // Full strength up to 0.7 of the life, then a straight line down to 0: at age 0.85 the fade
      // is 1 - 0.15 / 0.3 = 0.5.
      float fade = age <= kParticleFadeFrom
                       ? 1.f
                       : std::max(0.f, 1.f - (age - kParticleFadeFrom) / (1.f - kParticleFadeFrom));
      data.insert(data.end(),
                  {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a * fade});
    }
  }
  if (data.empty()) return;
  particles_.Use();
  Matrix(particles_.Uniform("uViewProjection"), f.viewProjection);
  // The camera's right and up in the world: rows of the view matrix (its Z is mirrored, not these).
  glUniform3f(particles_.Uniform("uRight"), f.view[0][0], f.view[1][0], f.view[2][0]);
  glUniform3f(particles_.Uniform("uUp"), f.view[0][1], f.view[1][1], f.view[2][1]);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  // Eight floats a particle, matching the layout set in Init.
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(data.size() / 8));
  ++stats_.drawCalls;
  // The transparent surfaces drawn next expect culling to be on.
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Keeps the target at the size of the picture being outlined, so pixel positions agree between the
// two, and reallocates only when that size changes.
void SceneRenderer::EnsureOutlineTarget(int w, int h) {
  if (outlineFbo_ && w == outlineW_ && h == outlineH_) return;
  if (!outlineFbo_) {
    glGenFramebuffers(1, &outlineFbo_);
    glGenTextures(1, &outlineColor_);
    glGenRenderbuffers(1, &outlineDepth_);
  }
  outlineW_ = w;
  outlineH_ = h;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, outlineColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, outlineDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outlineColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, outlineDepth_);
}

// Works in two steps: the outlined shapes are drawn as flat colours into a separate buffer, then a
// full-screen triangle reads that buffer and blends lines and fill over `target`. Culling relies
// on the face settings DrawScene made.
void SceneRenderer::OutlinePass(const RenderFrame& f, GLuint target, int w, int h) {
  if (f.outlines.empty()) return;
  const OutlineSettings& s = f.outline;
  const float px = s.PixelThickness(h);
  // Lines and tint stay near the outlined shapes: both passes keep to their rectangle on screen
  // (with the line's reach around it), not the whole picture.
  std::optional<PixelRect> area = OutlineArea(f, w, h, static_cast<int>(std::ceil(px)) + 2);
  if (!area) return;
  EnsureOutlineTarget(w, h);
  glEnable(GL_SCISSOR_TEST);
  // The scissor limits the clear as well, so the buffer outside the rectangle may hold old
  // contents.
  glScissor(area->x, area->y, area->w, area->h);
  glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  flat_.Use();
  Matrix(flat_.Uniform("uViewProjection"), f.viewProjection);
  if (s.backfaceCulling)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  // One draw per outlined renderer: each carries its own channel (or none, for an eraser, which
  // still takes its place in the depth buffer and so hides what lies behind it).
  std::vector<DrawItem> one(1);
  for (const RenderFrame::OutlineDraw& d : f.outlines) {
    float c[4] = {0, 0, 0, d.erase ? 0.f : 1.f};
    // The colour number picks the channel: colour 1 writes {0, 1, 0, 1}, while an eraser writes
    // all zeros.
    if (!d.erase) c[d.color] = 1.f;
    glUniform4fv(flat_.Uniform("uColor"), 1, c);
    one[0] = d.item;
    // Each draw overwrites the instance buffer, so it is issued before the next shape is prepared.
    Prepare(one, batches_);
    DrawBatches(batches_, false);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  // The composite reads the buffer upside down when asked to, so its rectangle turns over too.
  if (s.flipY) glScissor(area->x, h - area->y - area->h, area->w, area->h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (s.additiveRendering)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  outlineComposite_.Use();
  // The line's thickness as a share of the picture each way, because texture coordinates run from
  // 0 to 1.
  glUniform2f(outlineComposite_.Uniform("uStep"), px / static_cast<float>(w),
              px / static_cast<float>(h));
  float colors[12];
  const Color* lines[3] = {&s.lineColor0, &s.lineColor1, &s.lineColor2};
  for (int i = 0; i < 3; ++i) {
    colors[i * 4 + 0] = lines[i]->r;
    colors[i * 4 + 1] = lines[i]->g;
    colors[i * 4 + 2] = lines[i]->b;
    colors[i * 4 + 3] = lines[i]->a;
  }
  glUniform4fv(outlineComposite_.Uniform("uLineColor"), 3, colors);
  glUniform1f(outlineComposite_.Uniform("uIntensity"), Mathf::Clamp01(s.lineIntensity));
  glUniform1f(outlineComposite_.Uniform("uFillAmount"), Mathf::Clamp01(s.fillAmount));
  glUniform4f(outlineComposite_.Uniform("uFillColor"), s.fillColor.r, s.fillColor.g, s.fillColor.b,
              s.fillColor.a);
  glUniform1i(outlineComposite_.Uniform("uUseFillColor"), s.useFillColor ? 1 : 0);
  glUniform1i(outlineComposite_.Uniform("uCorners"), s.cornerOutlines ? 1 : 0);
  glUniform1i(outlineComposite_.Uniform("uBetweenColors"), s.addLinesBetweenColors ? 1 : 0);
  // The lower bound keeps the cutoff above zero.
  glUniform1f(outlineComposite_.Uniform("uCutoff"), Mathf::Clamp(s.alphaCutoff, 0.01f, 1.f));
  glUniform1i(outlineComposite_.Uniform("uFlipY"), s.flipY ? 1 : 0);
  glUniform1i(outlineComposite_.Uniform("uBuffer"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, outlineColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A scissor left on would also cut the next frame's clears and blits.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
}

// Projects the eight corners of each shape's bounds and takes the rectangle around them all.
// Erasers draw no line of their own and so do not widen it.
std::optional<SceneRenderer::PixelRect> SceneRenderer::OutlineArea(const RenderFrame& f, int w,
                                                                   int h, int pad) {
  float x0 = 1.f, y0 = 1.f, x1 = -1.f, y1 = -1.f;  // in clip space
  bool any = false;
  for (const RenderFrame::OutlineDraw& d : f.outlines) {
    if (d.erase || !d.item.renderer) continue;
    const Bounds box = d.item.renderer->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 e = box.extents;
      // The three bits of `corner` choose the signs: 5 (binary 101) is +x, -y, +z.
      Vector3 p = box.center + Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                       corner & 4 ? e.z : -e.z);
      Vector4 c = f.viewProjection * Vector4(p, 1.f);
      // A corner behind the eye spreads the shape over any part of the screen.
      if (c.w <= 1e-4f) return PixelRect{0, 0, w, h};
      x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
      y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  auto toPixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
  // Rounds outwards, pads, then clips to the picture. With w 800 and pad 5, x from -0.5 to 0.25 is
  // pixels 200 to 500, so left is 195, right 505 and the width 310.
  int left = std::max(0, static_cast<int>(std::floor(toPixel(x0, w))) - pad);
  int right = std::min(w, static_cast<int>(std::ceil(toPixel(x1, w))) + pad);
  int bottom = std::max(0, static_cast<int>(std::floor(toPixel(y0, h))) - pad);
  int top = std::min(h, static_cast<int>(std::ceil(toPixel(y1, h))) + pad);
  if (right <= left || top <= bottom) return std::nullopt;
  return PixelRect{left, bottom, right - left, top - bottom};
}

}  // namespace hc::gl
