#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/Outline.h"
#include "game/Outline/LinkedSet.h"
#include "game/Outline/OutlineA.h"

namespace hc {

class Camera;

// Outline handles compare by the object they name, so a destroyed outline's entry can still be
// found and removed.
struct RefIdHash {
  template <typename T>
  size_t operator()(const Ref<T>& r) const {
    return std::hash<uint64_t>()((uint64_t{r.id().generation} << 32) | r.id().index);
  }
};
struct RefIdEqual {
  template <typename T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const {
    return a.id() == b.id();
  }
};

// The scene's one outline renderer, on the main camera: the set of outlines to draw, and the look
// of the lines. Each frame, before the picture is drawn, it hands the engine's outline pass the
// registered outlines in the order they were added; the pass skips those whose renderer is
// hidden, not seen, or on a layer the source camera does not draw.
class OutlineEffect : public MonoBehaviour {
 public:
  // The look of the lines, handed to the outline pass each frame there is something to draw.
  OutlineSettings settings;
  // Whose view and layers the outlines follow: when unset, a camera on this object, else the
  // main camera.
  Ref<Camera> sourceCamera;

  using OutlineSet = LinkedSet<Ref<OutlineA>, RefIdHash, RefIdEqual>;
  OutlineSet outlines;

  static void Describe(Fields<OutlineEffect>& f);

  // The scene's renderer, or null: callers skip their add or remove without one.
  static OutlineEffect* Instance() { return instance_.Get(); }

  // Adding twice keeps one entry; removing an absent outline does nothing.
  void AddOutline(OutlineA* outline);
  void RemoveOutline(OutlineA* outline);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // How many outlines the last frame handed to the pass.
  size_t passedLastFrame() const { return passed_; }

 private:
  static inline Ref<OutlineEffect> instance_;
  bool wasEmpty_ = true;
  size_t passed_ = 0;
};

}  // namespace hc
