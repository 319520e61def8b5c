#include "game/Outline/OutlineEffect.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace hc {

void OutlineEffect::Describe(Fields<OutlineEffect>& f) {
  f.Add("settings", &OutlineEffect::settings).Add("sourceCamera", &OutlineEffect::sourceCamera);
}

void OutlineEffect::Awake() {
  if (OutlineEffect* other = instance_.Get(); other && other != this) {
    Log::Error("you can only have one outline camera in the scene");
    // The duplicate leaves without touching instance_. If the earlier instance is already
    // destroyed, its handle gives null and the new one takes over.
    Destroy(this);
    return;
  }
  instance_ = this;
  if (!sourceCamera) sourceCamera = GetComponent<Camera>();
}

void OutlineEffect::AddOutline(OutlineA* outline) {
  if (outline) outlines.Add(Ref<OutlineA>(outline));
}

void OutlineEffect::RemoveOutline(OutlineA* outline) {
  if (outline) outlines.Remove(Ref<OutlineA>(outline));
}

// Late in the frame, after the game has aimed and picked up, so the picture outlines what this
// frame decided.
void OutlineEffect::LateUpdate() {
  if (instance_.Get() != this) return;
  const bool empty = outlines.Count() == 0;
  if (empty && wasEmpty_) return;
  wasEmpty_ = empty;
  OutlinePass& pass = RenderWorld::Get().outline;
  pass.settings = settings;
  pass.sourceCamera = sourceCamera ? sourceCamera : Ref<Camera>(Camera::main());
  pass.targets.clear();
  for (const Ref<OutlineA>& ref : outlines) {
    // A deactivated object keeps its entry until the game removes it; only its drawing stops.
    const OutlineA* o = ref.Get();
    if (!o || !o->Renderer() || !o->gameObject()->activeInHierarchy()) continue;
    pass.targets.push_back({Ref<MeshRenderer>(o->Renderer()), o->color, o->eraseRenderer});
  }
  passed_ = pass.targets.size();
}

void OutlineEffect::OnDisable() {
  if (instance_.Get() != this) return;
  if (RenderWorld* world = RenderWorld::Find()) world->outline.targets.clear();
  // The targets are already cleared, so an empty set needs no further update after re-enabling; a
  // set that still has entries is passed again.
  wasEmpty_ = true;
  passed_ = 0;
}

void OutlineEffect::OnDestroy() {
  // A duplicate being destroyed must not clear the active instance's handle.
  if (instance_.Get() == this) instance_ = nullptr;
}

}  // namespace hc
