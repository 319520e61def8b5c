#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Rect.h"

namespace hc {

class Canvas;
class GameObject;
class Graphic;

// The layout rectangle of a UI object. It sits beside the object's Transform: anchors, pivot,
// anchored position and size delta are kept here, and the pivot's place in the parent is written
// into the Transform's local position, so local scale and rotation (read from the Transform) and
// tweens that move, scale or turn UI objects all work through the ordinary transform hierarchy.
// Under a screen-space canvas world units are screen pixels (origin bottom-left).
//
// A move made on the Transform directly (a tween, SetPosition, SetParent) is noticed and folded
// back into the anchored position, measured from the current anchors.
class RectTransform final : public Component {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<RectTransform>& f);
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  // A copy starts with no graphics: the clone's own register themselves as they go live.
  RectTransform(const RectTransform& other);

  // A new UI object with a RectTransform, under `parent` (or at the root of the active scene).
  static RectTransform* Create(std::string name, Transform* parent = nullptr);
  static RectTransform* Create(std::string name, RectTransform* parent);
  // The object's rectangle, or null. Layout and touch routing ask this for every object they
  // visit, so it compares exact types instead of going through GetComponent's dynamic_cast.
  static RectTransform* Of(const GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  Vector2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

  // Changing anchors or pivot keeps the anchored position (the rectangle moves with them).
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the rectangle `size` long on the axis without touching its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the rectangle to one edge of the parent, `inset` from it and `size` long across it.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Puts the pivot at a point given in the parent's rectangle space (pivot-relative units).
  void SetLocalPivotPosition(Vector2 pointInParent);

  // The rectangle in this object's own space: the pivot is the origin.
  Rect rect() const;
  // The nearest ancestor's RectTransform (the rectangle the anchors refer to), or null.
  RectTransform* parentRect() const;
  // The root canvas this rectangle draws on, or null when it is not under one.
  Canvas* canvas() const;

  // Corners in world space (screen pixels under a screen-space canvas): bottom-left, top-left,
  // top-right, bottom-right. Rotation and scale of the chain are included.
  std::array<Vector3, 4> GetWorldCorners();
  // The screen-aligned bounds of the corners, in pixels.
  Rect screenRect();
  // The same in canvas units (pixels divided by the canvas's scale factor).
  Rect canvasRect();
  // Where a screen point lands in this rectangle's own space; false when the rectangle is seen
  // edge-on. Returns the point even when it lies outside the rectangle.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local);
  bool ContainsScreenPoint(Vector2 screenPoint);

  // Writes the pivot's place into the Transform, from the top of the chain down, so the world
  // pose matches anchors and sizes. World queries above call it; the UI system also syncs every
  // canvas at the start and end of each frame.
  void SyncChain();
  // For walks from the top down (the UI system's), which know the parent's rectangle: the
  // rectangle for a parent of that size, and the sync of this object alone given its parent's
  // rectangle (the parent already in line).
  Rect RectIn(Vector2 parentSize) const;
  void SyncPoseIn(const Rect& parentRect);
  // The live graphics on this object, in the order they went live (kept by Graphic).
  const std::vector<Graphic*>& graphics() const { return graphics_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphic;
  void SyncPose();
  bool LocalPointUnsynced(Vector2 screenPoint, Vector2& local) const;
  bool MovedFromOutside() const;
  // Writes anchorReference + anchoredPosition into the Transform (folding in an outside move).
  void WriteLocalPosition(Vector2 anchorReference);
  Vector2 AnchorReferenceIn(const Rect& parent) const;
  // The root canvas on this very object when it drives the rectangle (it has no parent rect).
  Canvas* DrivingCanvas() const;
  // Where the anchors put the pivot before the anchored position is added, in the parent's space.
  Vector2 AnchorReference() const;
  // Moves the lower-left (or upper-right) corner by `shift`, the other corner staying.
  void MoveCorner(Vector2 shift, bool upper);
  // A Transform move not yet folded into anchoredPosition_ is folded now.
  void Commit();
  // After a change of the stored values: sync the Transform and ask for a layout pass.
  void Changed();

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 anchoredPosition_{0};
  Vector2 sizeDelta_{100};
  // The local position last written into the Transform, and under which parent; anything else
  // found there came from outside.
  Vector2 written_{0};
  ObjectId writtenParent_;
  bool synced_ = false;
  std::vector<Graphic*> graphics_;
};

}  // namespace hc
