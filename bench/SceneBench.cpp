// Instantiate of a 20-object template (a button wired by data, references into its own tree) in
// scenes of 200 and of 5 000 other objects: the cost should follow the template, not the scene.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/data/ComponentCatalogue.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// 20 objects: a button with its image, and four rows of four cells, each row with a renderer.
hc::GameObject* MakeTemplate() {
  hc::GameObject* root = hc::GameObject::Create("Template");
  root->AddComponent<hc::RectTransform>();
  auto* image = root->AddComponent<hc::Image>();
  auto* button = root->AddComponent<hc::Button>();
  button->targetGraphic = image;
  button->onClick.AddPersistent(*image, [](hc::Object& target) {
    auto* i = static_cast<hc::Image*>(&target);
    return std::function<void()>([i] { i->fillAmount = 0.5f; });
  });
  for (int r = 0; r < 4; ++r) {
    hc::GameObject* row = hc::GameObject::Create("Row", root->transform());
    row->AddComponent<hc::MeshRenderer>();
    for (int c = 0; c < 3; ++c) hc::GameObject::Create("Cell", row->transform());
  }
  for (int i = 0; i < 3; ++i) hc::GameObject::Create("Extra", root->transform());
  return root;
}

void BM_Instantiate(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  hc::RegisterEngineComponents();
  const int others = static_cast<int>(state.range(0));
  for (int i = 0; i < others / 2; ++i) {
    hc::GameObject* g = hc::GameObject::Create("Filler");
    hc::GameObject::Create("Child", g->transform());
  }
  hc::GameObject* original = MakeTemplate();
  engine.Step(1);
  for (auto _ : state) {
    hc::GameObject* copy = hc::Instantiate(original);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    hc::Object::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["sceneObjects"] = others;
}

}  // namespace

BENCHMARK(BM_Instantiate)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
