/*
 * Combines the sizes an object's components report, picks which layout has to be redone after a
 * change, and runs the rebuild. A change climbs from the changed rectangle to the top of its chain
 * of groups, and that root is queued with the UI system. A rebuild walks the tree four times:
 * measure widths, set widths, measure heights, set heights. Measuring stores totals in the
 * components, which GetSizes then reads for the level above and again when children are placed.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hc {

// ---- the sizes elements report ----

namespace {

// Matches by dynamic_cast, so T can be an interface such as ILayoutElement that is not itself a
// component type. The result keeps component order.
template <typename T>
std::vector<T*> LiveOn(const GameObject& g) {
  std::vector<T*> out;
  for (size_t i = 0; i < g.componentCount(); ++i) {
    Component* c = g.componentAt(i);
    if (!c->isLive()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <typename T>
bool HasLive(const RectTransform& rect) {
  return !LiveOn<T>(*rect.gameObject()).empty();
}

// Keeps the value of the highest-priority elements that have one (>= 0); the largest among
// equals.
struct Pick {
  // These are the results when nobody has an opinion: a size of 0. Since the starting priority is
  // -1, an element with a lower priority is never taken.
  float value = 0;
  int priority = -1;
  void Offer(float v, int p) {
    // Written as a negation so that NaN is turned away along with negative values.
    if (!(v >= 0)) return;
    // A group offering 120 at priority 0 loses to a LayoutElement offering 80 at priority 1,
    // giving 80; at equal priority the result would be 120.
    if (p > priority) {
      value = v;
      priority = p;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
};

}  // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect) {
  // Each value is picked on its own, so a LayoutElement that sets only a preferred width leaves
  // the other five to its neighbours.
  Pick minW, minH, prefW, prefH, flexW, flexH;
  const GameObject& g = *rect.gameObject();
  for (size_t i = 1; i < g.componentCount(); ++i) {  // 0 is the Transform
    Component* c = g.componentAt(i);
    if (!c->isLive()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e) continue;
    int p = e->layoutPriority();
    minW.Offer(e->minWidth(), p);
    minH.Offer(e->minHeight(), p);
    prefW.Offer(e->preferredWidth(), p);
    prefH.Offer(e->preferredHeight(), p);
    flexW.Offer(e->flexibleWidth(), p);
    flexH.Offer(e->flexibleHeight(), p);
  }
  LayoutSizes out;
  out.min = {minW.value, minH.value};
  // Min and preferred may come from different components: a min of 100 from one and a preferred of
  // 60 from another gives a preferred size of 100.
  out.preferred = {std::max(prefW.value, minW.value), std::max(prefH.value, minH.value)};
  out.flexible = {flexW.value, flexH.value};
  return out;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return GetSizes(rect).min[axis];
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  return GetSizes(rect).preferred[axis];
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (LayoutElement* e : LiveOn<LayoutElement>(*rect.gameObject()))
    if (e->ignoreLayout) return true;
  return false;
}

void LayoutElement::OnEnable() {
  if (RectTransform* rt = RectTransform::Of(*gameObject()))
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Turning the element off changes the reported sizes just as turning it on does, so the same
// layout is marked.
void LayoutElement::OnDisable() { OnEnable(); }

// ---- rebuilding ----

namespace {

using Visit = std::function<void(RectTransform&)>;

// Unlike LayoutGroup::Children, this keeps children that ignore their parent's layout, because
// layouts inside them still need running.
std::vector<RectTransform*> ActiveChildren(RectTransform& rect) {
  std::vector<RectTransform*> out;
  Transform* t = rect.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* g = t->GetChild(i)->gameObject();
    if (!g->activeInHierarchy()) continue;
    if (RectTransform* rt = RectTransform::Of(*g)) out.push_back(rt);
  }
  return out;
}

// A group measures itself from its children's totals, so those must be fresh before the group is
// visited.
void ChildrenFirst(RectTransform& rect, const Visit& visit) {
  for (RectTransform* c : ActiveChildren(rect)) ChildrenFirst(*c, visit);
  visit(rect);
}

// A group divides up its own rectangle, so its parent must have sized it first.
void ParentsFirst(RectTransform& rect, const Visit& visit) {
  visit(rect);
  for (RectTransform* c : ActiveChildren(rect)) ParentsFirst(*c, visit);
}

// Controllers of the object's own size first, so a group places its children in its final size.
void RunControllers(RectTransform& rect, void (ILayoutController::*set)()) {
  std::vector<ILayoutController*> controllers = LiveOn<ILayoutController>(*rect.gameObject());
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](ILayoutController* c) { return c->controlsSelf(); });
  for (ILayoutController* c : controllers) (c->*set)();
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->gameObject()->activeInHierarchy()) return;
  UiSystem& ui = UiSystem::Get();
  // A depth rather than a flag, so a rebuild started inside another does not end the outer one's
  // count when it finishes.
  ++ui.rebuildDepth_;
  ChildrenFirst(*rect, [](RectTransform& r) {
    for (ILayoutElement* e : LiveOn<ILayoutElement>(*r.gameObject()))
      e->CalculateLayoutInputHorizontal();
  });
  ParentsFirst(
      *rect, [](RectTransform& r) { RunControllers(r, &ILayoutController::SetLayoutHorizontal); });
  ChildrenFirst(*rect, [](RectTransform& r) {
    for (ILayoutElement* e : LiveOn<ILayoutElement>(*r.gameObject()))
      e->CalculateLayoutInputVertical();
  });
  ParentsFirst(*rect,
               [](RectTransform& r) { RunControllers(r, &ILayoutController::SetLayoutVertical); });
  --ui.rebuildDepth_;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !Engine::Exists()) return;
  UiSystem& ui = UiSystem::Get();
  if (ui.rebuildingLayout()) return;
  // The rectangle's own controller makes it the root only if no group sits directly above. For a
  // text in a row in a column on a plain panel, the climb passes the row, ends at the column and
  // queues that. With neither a controller nor a parent group, nothing is queued.
  RectTransform* root = HasLive<ILayoutController>(*rect) ? rect : nullptr;
  for (RectTransform* p = rect->parentRect(); p && HasLive<LayoutGroup>(*p); p = p->parentRect())
    root = p;
  if (root) ui.QueueLayout(root);
}

}  // namespace hc
