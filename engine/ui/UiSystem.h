#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextMeasurer.h"

namespace hc {

class Canvas;
class Graphic;
class RectTransform;

// One graphic to draw, in back-to-front order: what the renderer needs besides the graphic's own
// data (an Image's sprite and fill, a Text's lines from Text::Layout()).
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  // Screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> corners{};
  Color color;  // colour × state tint
};

// The UI's part of the frame. BeginFrame: canvases follow the screen, marked layouts are rebuilt
// and touches are routed (before any Update, so game code sees this frame's "over UI" answers and
// presses). Render (after LateUpdate): marked layouts are rebuilt again and every rectangle's
// Transform is brought in line, ready for the renderer and for code that reads UI positions.
class UiSystem final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Ui;
  static UiSystem& Get();

  void BeginFrame() override;
  void Render() override;

  // Root canvases that are live, back to front (sorting order, then hierarchy order).
  std::vector<Canvas*> RootCanvases() const;
  // Every live graphic of the live root canvases, back to front.
  void CollectDrawList(std::vector<UiDrawItem>& out) const;

  const TextMeasurer& textMeasurer() const { return *measurer_; }
  // Bumped by SetTextMeasurer, so texts measure again.
  uint64_t measurerVersion() const { return measurerVersion_; }
  // Null puts the approximate measurer back.
  void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);
  SpriteLibrary& sprites() { return sprites_; }
  EventSystem& events() { return events_; }

  // Layout bookkeeping (see LayoutRebuilder).
  void QueueLayout(RectTransform* root);
  void RebuildQueuedLayouts();
  bool rebuildingLayout() const { return rebuildDepth_ > 0; }

 private:
  friend class Canvas;
  friend class LayoutRebuilder;
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Brings every rectangle of the live root canvases in line with its anchors.
  void SyncAll() const;

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<RectTransform>> dirtyLayouts_;
  std::unique_ptr<TextMeasurer> measurer_ = std::make_unique<ApproximateTextMeasurer>();
  SpriteLibrary sprites_;
  EventSystem events_;
  uint64_t measurerVersion_ = 1;
  int rebuildDepth_ = 0;
};

}  // namespace hc
