#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/MeshRenderer.h"

namespace hc {

// The outline of one interactive object: which renderer draws it and in which of the outline
// renderer's three line colours. Outlines are drawn only while the game has added them to the
// scene's outline renderer; nothing registers itself.
class OutlineA : public MonoBehaviour {
 public:
  int color = 1;               // 0, 1 or 2: lineColor0..2 of the outline renderer
  bool eraseRenderer = false;  // drawn as a hole other outlines do not draw into

  static void Describe(Fields<OutlineA>& f);

  // Finds the renderer: on the object itself, otherwise the first one among its children.
  void Awake() override;

  MeshRenderer* Renderer() const { return Renderer_.Get(); }
  bool IsVisible() const { return Renderer_ && Renderer_->isVisible(); }

 private:
  Ref<MeshRenderer> Renderer_;
};

}  // namespace hc
