#pragma once

namespace hc {

class RectTransform;

// Runs layouts. Changes that affect sizes (a new text, a child shown or hidden, a group's
// SetDirty) mark the layout root above them, and marked roots are rebuilt by the UI system at
// the end of the frame (after LateUpdate) and again before the next frame's touches are routed.
class LayoutRebuilder {
 public:
  // Lays out `rect` and everything under it now: sizes bottom-up then rectangles top-down, widths
  // before heights. Does nothing for an inactive rectangle.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Asks for a rebuild at the end of the frame of the layout `rect` takes part in: the top-most
  // ancestor in an unbroken chain of layout groups above it, or `rect` itself when it has a
  // layout controller. Ignored while a rebuild is running (layouts set rectangles themselves).
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace hc
