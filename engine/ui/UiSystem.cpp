#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace hc {

UiSystem& UiSystem::Get() { return Engine::Get().System<UiSystem>(); }

void UiSystem::BeginFrame() {
  SyncAll();  // the screen may have changed size since the last frame
  RebuildQueuedLayouts();
  events_.Process();
}

void UiSystem::Render() {
  RebuildQueuedLayouts();
  SyncAll();
}

void UiSystem::SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_unique<ApproximateTextMeasurer>();
  ++measurerVersion_;
}

void UiSystem::Register(Canvas* canvas) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c == canvas; });
}

void UiSystem::QueueLayout(RectTransform* root) {
  for (auto& r : dirtyLayouts_)
    if (r == root) return;
  dirtyLayouts_.emplace_back(root);
}

void UiSystem::RebuildQueuedLayouts() {
  // Rebuilds mark nothing themselves (see LayoutRebuilder), so one pass empties the queue.
  std::vector<Ref<RectTransform>> batch;
  batch.swap(dirtyLayouts_);
  for (auto& r : batch)
    if (RectTransform* rt = r.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

namespace {

// Where an object sits in the loaded scenes, for ordering canvases of equal sorting order: the
// active scene before the one that survives loads, then sibling indices from the root down.
std::vector<int> HierarchyKey(const GameObject& g) {
  std::vector<int> key;
  for (Transform* t = g.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(g.scene() == &SceneManager::GetActiveScene() ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

// The line of sight through a screen point (along +Z), in one rectangle's own space.
struct Sight {
  Vector3 origin{0};
  Vector3 dir{0, 0, 1};
  bool Hits(const Rect& r) const {
    if (std::fabs(dir.z) < 1e-6f) return false;  // seen edge-on
    Vector3 p = origin + dir * (-origin.z / dir.z);
    return std::isfinite(p.x) && std::isfinite(p.y) && r.Contains({p.x, p.y});
  }
};

struct Visited {
  RectTransform* rt;
  Rect rect;
  Sight sight;
};

// Parents before children, siblings in order: the order things are drawn in. On the way down
// each rectangle's Transform is brought in line and its rectangle worked out from its parent's,
// and, when a screen point is given, the line of sight through it is carried into each
// rectangle's own space (one step per level instead of inverting every world matrix).
template <typename Fn>
void Walk(Canvas& canvas, const Vector2* screenPoint, const Fn& visit) {
  RectTransform* root = canvas.rectTransform();
  root->SyncChain();
  Visited top{root, root->rect(), {}};
  if (screenPoint) {
    Matrix4x4 inv = glm::inverse(root->transform()->localToWorldMatrix());
    top.sight = {Vector3(inv * Vector4(*screenPoint, 0, 1)), Vector3(inv * Vector4(0, 0, 1, 0))};
  }
  std::vector<Visited> stack{top};
  while (!stack.empty()) {
    Visited v = stack.back();
    stack.pop_back();
    visit(v);
    Transform* t = v.rt->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
      GameObject* child = t->GetChild(i)->gameObject();
      if (!child->activeInHierarchy()) continue;
      RectTransform* crt = RectTransform::Of(*child);
      if (!crt) continue;
      // A switched-off nested canvas hides what is under it.
      if (Canvas* nested = Canvas::Of(*child); nested && !nested->enabled()) continue;
      crt->SyncPoseIn(v.rect);
      Visited w{crt, crt->RectIn(v.rect.size()), {}};
      if (screenPoint) {
        const Transform* ct = crt->transform();
        Quaternion undo = glm::conjugate(ct->localRotation());
        Vector3 scale = ct->localScale();
        w.sight.origin = (undo * (v.sight.origin - ct->localPosition())) / scale;
        w.sight.dir = (undo * v.sight.dir) / scale;
      }
      stack.push_back(w);
    }
  }
}

// Every live graphic on a walked rectangle (the walks run no game code, so the list holds still).
template <typename Fn>
void ForEachGraphic(RectTransform& rt, const Fn& fn) {
  for (Graphic* g : rt.graphics()) fn(*g);
}

}  // namespace

std::vector<Canvas*> UiSystem::RootCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (const auto& r : canvases_) {
    Canvas* c = r.Get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform())
      entries.push_back({c, HierarchyKey(*c->gameObject())});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::SyncAll() const {
  for (Canvas* c : RootCanvases()) Walk(*c, nullptr, [](const Visited&) {});
}

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) const {
  out.clear();
  for (Canvas* c : RootCanvases()) {
    Walk(*c, nullptr, [&](const Visited& v) {
      ForEachGraphic(*v.rt, [&](Graphic& gr) {
        const Rect& r = v.rect;
        const Matrix4x4& m = v.rt->transform()->localToWorldMatrix();
        auto at = [&](float x, float y) { return Vector2(m * Vector4(x, y, 0, 1)); };
        out.push_back({&gr,
                       c,
                       {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
                        at(r.xMax(), r.yMin())},
                       gr.drawColor()});
      });
    });
  }
}

// Here rather than in EventSystem.cpp: it shares the walk with the draw list.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> out;
  if (!Engine::Exists()) return out;
  std::vector<Canvas*> canvases = UiSystem::Get().RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    size_t first = out.size();
    Walk(*c, &screenPoint, [&](const Visited& v) {
      bool tested = false, inside = false;
      ForEachGraphic(*v.rt, [&](Graphic& gr) {
        if (!gr.raycastTarget) return;
        if (!tested) {
          inside = v.sight.Hits(v.rect);
          tested = true;
        }
        if (inside) out.push_back({v.rt->gameObject(), &gr, c, screenPoint});
      });
    });
    // Walked back to front; the caller wants the top first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
  return out;
}

}  // namespace hc
