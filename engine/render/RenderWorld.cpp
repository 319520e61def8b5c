#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VideoPlayer.h"

namespace hc {
namespace {

constexpr float kShadowMapTexels = 2048.f;
// Casters this far beyond the shadowed area towards the sun still throw their shadow into it.
constexpr float kShadowCasterReach = 40.f;

// A round shape whose box reaches fewer pixels than these from its centre (on screen, or texels
// of the shadow map) is drawn at the next coarser detail; a caster under a texel is left out.
constexpr float kFullDetailPixels = 40.f;
constexpr float kMiddleDetailPixels = 12.f;
constexpr float kShadowMiddleDetailTexels = 8.f;
constexpr float kShadowSmallestTexels = 1.f;
// A caster that has not moved for this many frames counts as still.
constexpr int kStillFrames = 30;
// The shadow map follows the view in steps of this share of its radius (and is that much wider),
// so the still casters' part is redrawn only when the view has gone some way.
constexpr float kShadowStep = 0.25f;

int DetailFor(float pixels) {
  return pixels >= kFullDetailPixels ? 0 : pixels >= kMiddleDetailPixels ? 1 : kCoarsestDetail;
}

bool OnLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Rows of the matrix combined (Gribb and Hartmann): left, right, bottom, top, near, far.
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vector4& p : f.planes) {
    float len = glm::length(Vector3(p));
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    Vector3 n(p);
    // The box's corner furthest along the plane's inside normal.
    float reach = glm::dot(glm::abs(n), box.extents);
    if (glm::dot(n, box.center) + p.w + reach < 0) return false;
  }
  return true;
}

Camera* RenderWorld::RenderingCamera() {
  if (Camera* main = Camera::main()) return main;
  const auto& all = Camera::allCameras();
  return all.empty() ? nullptr : all.front();
}

Light* RenderWorld::Sun() {
  Light* best = nullptr;
  for (Light* l : lights_.items())
    if (l && l->type == Light::Type::Directional && (!best || l->intensity > best->intensity))
      best = l;
  return best;
}

void RenderWorld::Render() {
  if (!backendAttached_) BuildFrame();
}

const RenderFrame& RenderWorld::BuildFrame(int width, int height) {
  RenderFrame& f = frame_;
  f.width = width > 0 ? width : Screen::width;
  f.height = height > 0 ? height : Screen::height;
  f.background = backgroundColor;
  f.ambient = ambientLight;
  f.opaque.clear();
  f.transparent.clear();
  f.particles.clear();
  f.sun = {};
  f.outlines.clear();
  f.outline = outline.settings;
  f.camera = RenderingCamera();
  f.hasCamera = f.camera != nullptr;

  for (MeshRenderer* r : renderers_.items()) r->visible_ = false;
  if (!f.camera) return f;
  Camera& cam = *f.camera;
  f.view = cam.worldToCameraMatrix();
  f.projection = cam.projectionMatrix();
  f.viewProjection = f.projection * f.view;
  f.cameraPosition = cam.transform()->position();
  const Frustum frustum = Frustum::FromMatrix(f.viewProjection);
  // Pixels per metre at one metre from the eye.
  const float pixelsPerMetre =
      static_cast<float>(f.height) * 0.5f /
      std::tan(Mathf::Clamp(cam.fieldOfView, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad);

  std::unordered_map<const GameObject*, VideoPlayer*> screens;
  if (VideoPlayback* playback = VideoPlayback::Find())
    for (VideoPlayer* p : playback->players().items()) screens[p->gameObject()] = p;

  for (MeshRenderer* r : renderers_.items()) {
    if (!r->mesh || !OnLayer(cam.cullingMask, r->gameObject()->layer)) continue;
    Bounds box = r->bounds();
    if (!frustum.Intersects(box)) continue;
    r->visible_ = true;
    DrawItem item;
    item.renderer = r;
    item.distance = Vec3::Distance(box.center, f.cameraPosition);
    const float reach = glm::length(box.extents);
    item.mesh = PrimitiveDetail(
        r->mesh.get(), DetailFor(reach * pixelsPerMetre / std::max(item.distance - reach, 0.01f)));
    item.material = r->sharedMaterial.get();
    item.model = r->transform()->localToWorldMatrix();
    if (!screens.empty())
      if (auto it = screens.find(r->gameObject()); it != screens.end()) item.video = it->second;
    (item.material && item.material->transparent() ? f.transparent : f.opaque).push_back(item);
  }
  // Opaque surfaces grouped so each mesh and texture is bound once; blended ones back to front.
  std::stable_sort(f.opaque.begin(), f.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    const void* ta = a.material ? a.material->mainTexture.get() : nullptr;
    const void* tb = b.material ? b.material->mainTexture.get() : nullptr;
    if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
    return std::less<const void*>()(ta, tb);
  });
  std::stable_sort(f.transparent.begin(), f.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  if (ParticleSimulation* sim = ParticleSimulation::Find())
    for (ParticleSystem* p : sim->effects().items())
      if (p->particleCount() > 0 && !p->drawnInCanvas &&
          OnLayer(cam.cullingMask, p->gameObject()->layer))
        f.particles.push_back(p);

  if (Light* sun = Sun()) {
    f.sun.present = true;
    f.sun.direction = Vec3::Normalized(sun->direction());
    f.sun.color = sun->color;
    f.sun.intensity = std::max(sun->intensity, 0.f);
    f.sun.shadows = sun->shadows;
    f.sun.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
    if (sun->shadows != Light::Shadows::None) CollectShadowCasters(f, *sun, cam);
  }
  CollectOutlines(f);
  return f;
}

void RenderWorld::CollectShadowCasters(RenderFrame& f, const Light& light, const Camera& cam) {
  // The shadow map covers a sphere around the near part of the view: the slice of the view
  // volume up to shadowDistance.
  float nearD = cam.nearClipPlane;
  float farD = std::min(cam.farClipPlane, std::max(light.shadowDistance, nearD + 0.1f));
  float tanHalf = std::tan(Mathf::Clamp(cam.fieldOfView, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad);
  float aspect = f.height > 0 ? static_cast<float>(f.width) / static_cast<float>(f.height) : 1.f;
  float farHalfH = farD * tanHalf, farHalfW = farHalfH * aspect;
  // Centre on the view axis between the planes; radius reaches the far corners.
  float mid = (nearD + farD) * 0.5f;
  float radius = std::sqrt((farD - mid) * (farD - mid) + farHalfW * farHalfW + farHalfH * farHalfH);
  const Transform* ct = cam.transform();
  Vector3 centre = ct->position() + ct->forward() * mid;

  Vector3 dir = f.sun.direction;
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward : Vec3::up;
  Matrix4x4 lightView = glm::lookAt(Vector3(0), dir, up);
  // The centre moves in steps of whole shadow-map texels: the shadows' edges do not crawl as the
  // camera moves, and the map stays put for a while.
  float texel = 2.f * radius / kShadowMapTexels;
  const float step = std::max(texel, std::round(radius * kShadowStep / texel) * texel);
  Vector3 c = Vector3(lightView * Vector4(centre, 1.f));
  c = glm::floor(c / step) * step;
  radius += step;
  texel = 2.f * radius / kShadowMapTexels;
  Matrix4x4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                              -c.z - radius - kShadowCasterReach, -c.z + radius);
  f.sun.shadowViewProjection = proj * lightView;

  const Frustum frustum = Frustum::FromMatrix(f.sun.shadowViewProjection);
  for (MeshRenderer* r : renderers_.items()) {
    if (!r->castShadows || !r->mesh) continue;
    if (r->sharedMaterial && r->sharedMaterial->transparent()) continue;
    if (!OnLayer(cam.cullingMask, r->gameObject()->layer)) continue;
    const Bounds box = r->bounds();
    if (!frustum.Intersects(box)) continue;
    const float texels = glm::length(box.extents) / texel;
    if (texels < kShadowSmallestTexels) continue;
    DrawItem item;
    item.renderer = r;
    item.mesh = PrimitiveDetail(r->mesh.get(), texels >= kShadowMiddleDetailTexels ? 1 : 2);
    item.material = r->sharedMaterial.get();
    item.model = r->transform()->localToWorldMatrix();
    if (item.model == r->shadowPose_) {
      r->stillFrames_ = std::min(r->stillFrames_ + 1, kStillFrames);
    } else {
      r->shadowPose_ = item.model;
      r->stillFrames_ = 0;
    }
    f.sun.casters.push_back(item);
  }
  // Still casters first; each part grouped by mesh for instanced draws.
  auto still = [](const DrawItem& d) { return d.renderer->stillFrames_ >= kStillFrames; };
  std::stable_sort(f.sun.casters.begin(), f.sun.casters.end(),
                   [&](const DrawItem& a, const DrawItem& b) {
                     if (still(a) != still(b)) return still(a);
                     return a.mesh->id() < b.mesh->id();
                   });
  f.sun.stillCasters = static_cast<size_t>(
      std::find_if_not(f.sun.casters.begin(), f.sun.casters.end(), still) - f.sun.casters.begin());
  bool same = f.sun.shadowViewProjection == stillShadowViewProjection_ &&
              f.sun.stillCasters == stillShadow_.size();
  for (size_t i = 0; same && i < f.sun.stillCasters; ++i)
    same = stillShadow_[i].first == f.sun.casters[i].renderer &&
           stillShadow_[i].second == f.sun.casters[i].mesh;
  if (!same) {
    ++stillVersion_;
    stillShadowViewProjection_ = f.sun.shadowViewProjection;
    stillShadow_.clear();
    for (size_t i = 0; i < f.sun.stillCasters; ++i)
      stillShadow_.emplace_back(f.sun.casters[i].renderer, f.sun.casters[i].mesh);
  }
  f.sun.stillVersion = stillVersion_;
}

void RenderWorld::CollectOutlines(RenderFrame& f) {
  Camera* source = outline.sourceCamera.Get();
  if (!source) source = f.camera;
  for (const OutlineTarget& t : outline.targets) {
    MeshRenderer* r = t.renderer.Get();
    if (!r || !r->isLive() || !r->visible_ || !r->mesh) continue;
    if (!OnLayer(source->cullingMask, r->gameObject()->layer)) continue;
    RenderFrame::OutlineDraw d;
    d.item.renderer = r;
    d.item.mesh = r->mesh.get();
    d.item.material = r->sharedMaterial.get();
    d.item.model = r->transform()->localToWorldMatrix();
    d.color = std::clamp(t.color, 0, 2);
    d.erase = t.erase;
    f.outlines.push_back(d);
  }
}

}  // namespace hc
