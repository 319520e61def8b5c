#include "game/Outline/OutlineA.h"

#include "engine/data/Fields.h"

namespace hc {

void OutlineA::Describe(Fields<OutlineA>& f) {
  f.Add("color", &OutlineA::color)
      .Range(0, 2)
      .Add("eraseRenderer", &OutlineA::eraseRenderer)
      .Internal("Renderer", &OutlineA::Renderer_);
}

void OutlineA::Awake() {
  // Active children only: a breakable's first child holds its hidden pieces, whose renderers
  // are not the object's look.
  Renderer_ = GetComponentInChildren<MeshRenderer>();
  if (!Renderer_)
    Log::Warning("OutlineA on '", gameObject()->name, "': no MeshRenderer on it or its children");
  if (color < 0 || color > 2) {
    Log::Error("OutlineA on '", gameObject()->name, "': color ", color,
               " is not 0, 1 or 2; using 1");
    color = 1;
  }
}

}  // namespace hc
