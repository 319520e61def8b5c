// What the UI costs a frame: routing a finger through a HUD of N buttons (the ray cast walks
// every rectangle), and laying out a list of N text lines again.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace {

// A grid of N buttons with a label each, under one canvas.
void BuildHud(int n) {
  // Canvas comes first because the buttons below are created under this root.
  hc::RectTransform* root = hc::RectTransform::Create("HUD");
  root->gameObject()->AddComponent<hc::Canvas>();
  for (int i = 0; i < n; ++i) {
    hc::RectTransform* r = hc::RectTransform::Create("Button", root);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    // Rows hold 20 buttons with gaps of 10 units between the 50 by 30 rectangles: button 21 lands
    // at (60, 40), second in the second row.
    r->SetAnchoredPosition({static_cast<float>(i % 20) * 60.f, static_cast<float>(i / 20) * 40.f});
    r->SetSizeDelta({50, 30});
    r->gameObject()->AddComponent<hc::Image>();
    r->gameObject()->AddComponent<hc::Button>();
    hc::RectTransform* label = hc::RectTransform::Create("Label", r);
    label->gameObject()->AddComponent<hc::Text>()->SetText("Go");
  }
}

void BM_RaycastAll(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  BuildHud(static_cast<int>(state.range(0)));
  engine.Step(1);
  hc::EventSystem* events = hc::EventSystem::current();
  // The point (25, 15) is the middle of button 0, whose rectangle starts at (0, 0), so the ray has
  // a button and its label to find however large the HUD is.
  for (auto _ : state) benchmark::DoNotOptimize(events->RaycastAll({25, 15}));
  // Each button brings two rectangles, its own and its label's; the canvas root is not counted.
  state.counters["rects"] = static_cast<double>(state.range(0) * 2);
}
BENCHMARK(BM_RaycastAll)->Arg(50)->Arg(200)->Arg(800);

void BM_TapFrame(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  BuildHud(static_cast<int>(state.range(0)));
  engine.Step(1);
  bool down = false;
  // Press and release alternate, so one tap takes two iterations and the reported time averages
  // the two kinds of frame. The touch has to be queued before Frame, which then runs with it.
  for (auto _ : state) {
    if (down)
      hc::InputDevice::TouchEnd(0, {25, 15});
    else
      hc::InputDevice::TouchBegin(0, {25, 15});
    down = !down;
    engine.Frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_TapFrame)->Arg(50)->Arg(200);

void BM_RebuildList(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  hc::RectTransform* root = hc::RectTransform::Create("HUD");
  root->gameObject()->AddComponent<hc::Canvas>();
  hc::RectTransform* list = hc::RectTransform::Create("List", root);
  list->gameObject()->AddComponent<hc::VerticalLayoutGroup>()->spacing = 4;
  list->gameObject()->AddComponent<hc::ContentSizeFitter>()->verticalFit =
      hc::ContentSizeFitter::FitMode::PreferredSize;
  // The number at the end makes the lines' texts differ from one another.
  for (int i = 0; i < state.range(0); ++i) {
    auto* t = hc::RectTransform::Create("Line", list)->gameObject()->AddComponent<hc::Text>();
    t->SetText("Throw the vase at Doduze " + std::to_string(i));
  }
  // Nothing changes between iterations; the forced call is what makes the list lay itself out
  // again each time.
  for (auto _ : state) hc::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Counts lines rather than rebuilds, so the rates for 10 and 100 lines can be compared directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildList)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
