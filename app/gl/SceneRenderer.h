#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/gl/GlProgram.h"
#include "app/gl/GlResources.h"
#include "app/gl/RenderQuality.h"
#include "engine/render/RenderWorld.h"

namespace hc::gl {

// Draws a RenderFrame: the sun's shadow map, the opaque surfaces (instanced per mesh and
// texture), particles as camera-facing billboards, blended surfaces back to front, then the
// outline pass over the finished image. Below full render scale, or with edge smoothing, the scene
// is drawn off screen and then stretched (or resolved) onto the window, where the UI follows.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False with the reason when a shader does not build.
  bool Init(std::string& error, const RenderQuality& quality = RenderQuality{});
  // Takes effect from the next Draw; false (keeping the previous level) when it cannot be made.
  bool SetQuality(const RenderQuality& quality, std::string& error);
  const RenderQuality& quality() const { return quality_; }
  void Draw(const RenderFrame& frame);
  Resources& resources() { return resources_; }

  struct Stats {
    int drawCalls = 0;
    int instances = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float params[4];  // unlit, receives shadows, texture scale u, v
  };
  struct Batch {
    const Mesh* mesh;
    GLuint texture;
    size_t first, count;
  };

  // Groups consecutive items sharing mesh and texture and uploads their instances.
  void Prepare(std::span<const DrawItem> items, std::vector<Batch>& batches);
  void DrawBatches(std::span<const Batch> batches, bool textured);
  void ShadowPass(const RenderFrame& f);
  // Surfaces, particles and outlines into `target`, of w × h pixels.
  void DrawScene(const RenderFrame& f, bool shadows, GLuint target, int w, int h);
  void ParticlePass(const RenderFrame& f);
  void OutlinePass(const RenderFrame& f, GLuint target, int w, int h);
  struct PixelRect {
    int x, y, w, h;
  };
  // Where the outlined shapes fall in a w × h picture, widened by `pad` pixels; nothing when none
  // is on screen.
  static std::optional<PixelRect> OutlineArea(const RenderFrame& f, int w, int h, int pad);
  void EnsureOutlineTarget(int w, int h);
  // The off-screen scene at this size (and the quality's samples); false when it is not needed.
  bool EnsureSceneTarget(int w, int h);
  bool EnsureShadowMap(int size, std::string& error);
  // A depth texture of size² for the sun's shadow and a framebuffer drawing into it.
  static bool MakeShadowTarget(GLuint& fbo, GLuint& depth, int size);
  void DrawCasters(const RenderFrame& f, size_t first, size_t count);
  // The lit program filtering the sun's shadow with `taps` lookups, with or without the surface's
  // texture, built the first time asked.
  const Program* Lit(int taps, bool textured, std::string& error);

  Resources resources_;
  RenderQuality quality_;
  std::map<int, std::unique_ptr<Program>> lit_;  // by shadow taps and texturing
  Program flat_, particles_, outlineComposite_;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  GLuint shadowFbo_ = 0, shadowDepth_ = 0;
  int shadowMapSize_ = 0;
  // The still casters' shadow map, kept while the frame's stillVersion stays the same; each frame
  // starts from a copy of it and adds the moving casters.
  GLuint stillFbo_ = 0, stillDepth_ = 0;
  uint64_t stillVersion_ = 0;
  // What the lit pass samples: the still map itself when nothing moves, else the frame's own.
  GLuint shadowSampled_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0, sceneSamples_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  GLuint outlineFbo_ = 0, outlineColor_ = 0, outlineDepth_ = 0;
  int outlineW_ = 0, outlineH_ = 0;
  GLuint emptyVao_ = 0;
  std::vector<Batch> batches_;
  Stats stats_;
};

}  // namespace hc::gl
