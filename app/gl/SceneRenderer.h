#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "app/gl/GlProgram.h"
#include "app/gl/GlResources.h"
#include "engine/render/RenderWorld.h"

namespace hc::gl {

// Draws a RenderFrame: the sun's shadow map, the opaque surfaces (instanced per mesh and
// texture), particles as camera-facing billboards, blended surfaces back to front, then the
// outline pass over the finished image.
class SceneRenderer {
 public:
  static constexpr int kShadowMapSize = 2048;

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False with the reason when a shader does not build.
  bool Init(std::string& error);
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
  void Prepare(const std::vector<DrawItem>& items, std::vector<Batch>& batches);
  void DrawBatches(const std::vector<Batch>& batches, bool textured);
  void ShadowPass(const RenderFrame& f);
  void ParticlePass(const RenderFrame& f);
  void OutlinePass(const RenderFrame& f);
  void EnsureOutlineTarget(int w, int h);

  Resources resources_;
  Program lit_, depth_, particles_, outlineBuffer_, outlineComposite_;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  GLuint shadowFbo_ = 0, shadowDepth_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  GLuint outlineFbo_ = 0, outlineColor_ = 0, outlineDepth_ = 0;
  int outlineW_ = 0, outlineH_ = 0;
  GLuint emptyVao_ = 0;
  std::vector<Batch> batches_;
  Stats stats_;
};

}  // namespace hc::gl
