#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"

namespace hc {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class VideoPlayer;

// One mesh to draw at a pose. The pointers stay valid until the next frame of the engine.
struct DrawItem {
  MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // null draws white
  Matrix4x4 model{1};
  VideoPlayer* video = nullptr;  // a player on the same object shows its picture on this surface
  float distance = 0;            // from the camera, for sorting blended surfaces
};

// Six planes (normal towards the inside, distance) of a view volume.
struct Frustum {
  std::array<Vector4, 6> planes{};
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  bool Intersects(const Bounds& box) const;
};

// Everything the back end needs to draw one frame, decided here so that the game's "is it
// visible" answers and the picture agree and so that tests can read them without a GPU.
struct RenderFrame {
  int width = 0, height = 0;
  Color background;
  Color ambient;

  bool hasCamera = false;
  Camera* camera = nullptr;
  Matrix4x4 view{1}, projection{1}, viewProjection{1};
  Vector3 cameraPosition{0};
  std::vector<DrawItem> opaque;       // grouped by mesh and texture, for instanced draws
  std::vector<DrawItem> transparent;  // far to near
  std::vector<ParticleSystem*> particles;

  struct Sun {
    bool present = false;
    Vector3 direction{0, -1, 0};  // the way the light travels
    Color color;
    float intensity = 0;
    Light::Shadows shadows = Light::Shadows::None;
    float shadowStrength = 0;
    Matrix4x4 shadowViewProjection{1};
    // The still casters come first: the first `stillCasters` have stood where they are for a
    // while, so their part of the shadow map can be kept between frames. `stillVersion` moves on
    // whenever that part would look different (the map moved, or the still set changed).
    std::vector<DrawItem> casters;
    size_t stillCasters = 0;
    uint64_t stillVersion = 0;
  } sun;

  struct OutlineDraw {
    DrawItem item;
    int color = 1;
    bool erase = false;
  };
  OutlineSettings outline;
  std::vector<OutlineDraw> outlines;
};

// The renderers, lights and settings of the running engine, and the culling that turns them into
// a RenderFrame. It draws with the main camera (or, when no camera is tagged "MainCamera", the
// first live camera).
//
// Who builds the frame: the desktop's back end calls BuildFrame after each engine frame, once the
// frame's destroyed objects are gone, and draws it. Without a back end (tests, --headless) the
// render phase builds it, so isVisible means the same everywhere.
class RenderWorld final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Render;
  static RenderWorld& Get() { return Engine::Get().System<RenderWorld>(); }
  static RenderWorld* Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<RenderWorld>() : nullptr;
  }

  // The clear colour behind everything, and the light that reaches every surface.
  Color backgroundColor{0.55f, 0.68f, 0.80f, 1.f};
  Color ambientLight{0.38f, 0.38f, 0.42f, 1.f};
  OutlinePass outline;

  LiveList<MeshRenderer>& renderers() { return renderers_; }
  LiveList<Light>& lights() { return lights_; }

  // The camera frames are drawn with, or null.
  static Camera* RenderingCamera();
  // The live directional light that shines brightest, or null.
  Light* Sun();

  void SetBackendAttached(bool attached) { backendAttached_ = attached; }

  // Culls for a target of this size (Screen's size when 0) and marks what the camera sees.
  const RenderFrame& BuildFrame(int width = 0, int height = 0);
  const RenderFrame& frame() const { return frame_; }

  void Render() override;

 private:
  void CollectShadowCasters(RenderFrame& f, const Light& light, const Camera& camera);
  void CollectOutlines(RenderFrame& f);

  LiveList<MeshRenderer> renderers_;
  LiveList<Light> lights_;
  RenderFrame frame_;
  bool backendAttached_ = false;
  // What the still part of the shadow map was last made of.
  std::vector<std::pair<const MeshRenderer*, const Mesh*>> stillShadow_;
  Matrix4x4 stillShadowViewProjection_{0};
  uint64_t stillVersion_ = 1;
};

}  // namespace hc
