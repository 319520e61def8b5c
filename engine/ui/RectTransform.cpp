/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform local
 * position. Sizes are worked out on demand by walking up the parent rectangles, while poses are
 * written from the top of the chain down. The last written position and parent are remembered, so
 * a different x, y or parent found in the Transform counts as an outside move and is folded into
 * the anchored position. Setters therefore call Commit before they change a stored value and
 * Changed after it, and world queries sync the chain before they read matrices.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/LayoutRebuilder.h"

namespace hc {

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      // A copy keeps the position the original shows and writes its own pose when first synced:
      // its parent is another object, which would otherwise read as a move from outside.
      anchoredPosition_(other.anchoredPosition()),
      sizeDelta_(other.sizeDelta_) {}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
  return Create(std::move(name), parent ? parent->transform() : nullptr);
}

RectTransform* RectTransform::Of(const GameObject& g) {
  return detail::ExactComponent<RectTransform>(g);
}

// Looks at the direct parent only: a parent object without a RectTransform ends the chain, and
// this rectangle then counts as a top one, with a parent size of zero.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? Of(*p->gameObject()) : nullptr;
}

Canvas* RectTransform::DrivingCanvas() const {
  if (parentRect()) return nullptr;
  return Canvas::Of(*gameObject());
}

// Only the topmost object is asked for a canvas, so one found on an object lower in the chain is
// not returned.
Canvas* RectTransform::canvas() const {
  const RectTransform* top = this;
  while (RectTransform* p = top->parentRect()) top = p;
  return Canvas::Of(*top->gameObject());
}

// The anchors take a share of the parent and sizeDelta_ adds to it. With a parent 800 wide,
// anchors 0 and 1 and a size delta of -20, the width is 780; a pivot of 0.5 then puts the left
// edge at -390.
Rect RectTransform::RectIn(Vector2 parentSize) const {
  Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Nothing is cached: the call recurses to the top of the chain, where a canvas supplies its own
// size and the stored anchors and size delta are left out.
Rect RectTransform::rect() const {
  if (const Canvas* c = DrivingCanvas()) {
    Vector2 size = c->canvasSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  RectTransform* p = parentRect();
  return RectIn(p ? p->rect().size() : Vector2(0));
}

// The pivot picks a point between the two anchors. In a parent running from x = -400 to 400,
// anchors 0 and 0.5 with pivot 0.5 give the fraction 0.25, which is x = -200.
Vector2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
  return parent.position() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  return p ? AnchorReferenceIn(p->rect()) : Vector2(0);
}

namespace {
ObjectId ParentId(const Transform* t) {
  Transform* p = t->parent();
  return p ? p->id() : ObjectId{};
}
}  // namespace

// Before the first sync there is nothing to compare with, so the stored anchored position stands.
// A change of z alone does not count, but a new parent does, even when x and y are the same.
bool RectTransform::MovedFromOutside() const {
  Vector3 lp = transform()->localPosition();
  return synced_ &&
         (lp.x != written_.x || lp.y != written_.y || ParentId(transform()) != writtenParent_);
}

Vector2 RectTransform::anchoredPosition() const {
  if (MovedFromOutside()) return Vector2(transform()->localPosition()) - AnchorReference();
  return anchoredPosition_;
}

// Has to run while the old anchors and pivot are still in place, because the outside move is
// measured from them. Recording the position as written keeps the same move from being folded in
// twice.
void RectTransform::Commit() {
  if (!MovedFromOutside()) return;
  anchoredPosition_ = anchoredPosition();
  written_ = Vector2(transform()->localPosition());
  writtenParent_ = ParentId(transform());
}

void RectTransform::SyncPose() {
  // A rectangle driven by its canvas gets its pose from there; its anchored position is not
  // written.
  if (Canvas* c = DrivingCanvas()) {
    c->ApplyScreen();
    return;
  }
  RectTransform* p = parentRect();
  WriteLocalPosition(p ? AnchorReferenceIn(p->rect()) : Vector2(0));
}

void RectTransform::SyncPoseIn(const Rect& parentRect) {
  WriteLocalPosition(AnchorReferenceIn(parentRect));
}

void RectTransform::WriteLocalPosition(Vector2 anchorReference) {
  Vector3 lp = transform()->localPosition();
  // The move is folded in before the wanted position is computed; otherwise the sync would put the
  // object back where it was.
  if (MovedFromOutside()) anchoredPosition_ = Vector2(lp) - anchorReference;
  Vector2 want = anchorReference + anchoredPosition_;
  // The Transform is touched only when x or y differs, and its z is carried over.
  if (want.x != lp.x || want.y != lp.y) transform()->SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  writtenParent_ = ParentId(transform());
  synced_ = true;
}

void RectTransform::SyncChain() {
  std::vector<RectTransform*> chain{this};
  while (RectTransform* p = chain.back()->parentRect()) chain.push_back(p);
  // The chain was gathered from this object upwards, so it is walked in reverse to bring the
  // parents in line first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncPose();
}

void RectTransform::Changed() {
  SyncChain();
  LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnEnable() {
  SyncChain();
  // A rectangle appearing in a layout group moves its siblings.
  if (RectTransform* p = parentRect()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

void RectTransform::OnDisable() {
  if (RectTransform* p = parentRect()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  Commit();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  Commit();
  pivot_ = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Comes before the comparison on purpose: if 0 is stored and a tween has moved the object to 50,
  // setting 0 must still move it back.
  Commit();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  Commit();
  sizeDelta_ = v;
  Changed();
}

void RectTransform::SetOffsetMin(Vector2 v) { MoveCorner(v - offsetMin(), false); }
void RectTransform::SetOffsetMax(Vector2 v) { MoveCorner(v - offsetMax(), true); }

void RectTransform::MoveCorner(Vector2 shift, bool upper) {
  if (shift == Vector2(0)) return;
  Commit();
  // The opposite corner stays: the size grows by the shift and the pivot follows its share.
  sizeDelta_ += upper ? shift : -shift;
  // With pivot 0.5 and size delta 100, moving the left edge by 10 gives size delta 90 and shifts
  // the pivot by 5: the left offset goes from -50 to -40 and the right one stays at 50.
  anchoredPosition_ += shift * (upper ? pivot_ : Vector2(1) - pivot_);
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  RectTransform* p = parentRect();
  float parentSize = p ? p->rect().size()[a] : 0.f;
  Vector2 d = sizeDelta_;
  // Solves RectIn for the size delta: with a parent of 800, anchors 0 and 1 and a wanted size of
  // 300, it becomes -500.
  d[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  // Folds in an outside move first, since the other axis keeps its anchored position from the copy
  // taken below.
  Commit();
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
  amin[a] = amax[a] = fromEnd ? 1.f : 0.f;
  sd[a] = size;
  // For Top with inset 10, size 50 and pivot 0.5, the anchored position is -10 - 25 = -35; for
  // Bottom it is 10 + 25 = 35.
  ap[a] = fromEnd ? -inset - size * (1.f - pivot_[a]) : inset + size * pivot_[a];
  if (amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_)
    return;
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  anchoredPosition_ = ap;
  Changed();
}

void RectTransform::SetLocalPivotPosition(Vector2 pointInParent) {
  SetAnchoredPosition(pointInParent - AnchorReference());
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  SyncChain();
  Rect r = rect();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  auto world = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
  return {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()),
          world(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() {
  auto c = GetWorldCorners();
  // Under rotation or negative scale the named corners can lie anywhere, so the bounds are
  // searched over all four.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::canvasRect() {
  Rect r = screenRect();
  Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1.f;
  return {r.x / s, r.y / s, r.width / s, r.height / s};
}

// Reads the Transform as it stands, so the caller must have synced the chain.
bool RectTransform::LocalPointUnsynced(Vector2 screenPoint, Vector2& local) const {
  // The screen is the z = 0 plane of world space looked at along +Z; find where that line of
  // sight meets this rectangle's plane (it may be tilted or turned).
  Matrix4x4 inv = glm::inverse(transform()->localToWorldMatrix());
  Vector3 origin(inv * Vector4(screenPoint, 0, 1));
  // The w of 0 makes this a direction, which the matrix's translation leaves alone.
  Vector3 dir(inv * Vector4(0, 0, 1, 0));
  if (std::fabs(dir.z) < 1e-6f) return false;
  float t = -origin.z / dir.z;
  local = Vector2(origin + dir * t);
  // A matrix that cannot be inverted, such as one with zero scale, yields infinities or NaN that
  // can pass the test on dir.z and are refused here.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) {
  SyncChain();
  return LocalPointUnsynced(screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Describe(Fields<RectTransform>& f) {
  f.Prop("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Prop("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Prop("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Prop("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Prop("anchoredPosition", &RectTransform::anchoredPosition,
            &RectTransform::SetAnchoredPosition);
}

}  // namespace hc
