// What the gameplay HUD costs a frame: the real template with every widget shown and its texts
// filled (counters, XP bar, quest card and lines, banner, tips, buttons), one frame of update,
// tweens and layout with a quest line's progress changing; and the same during a level-up with
// five fish icons in flight to the counter.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Ui.h"
#include "game/Components/UI/UIMainQuest.h"
#include "game/Components/UI/UIManager.h"
#include "game/Components/UI/UISideQuest.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace {

void ShowAll(hc::Transform* t) {
  t->gameObject()->SetActive(true);
  for (int i = 0; i < t->childCount(); ++i) ShowAll(t->GetChild(i));
}

struct Hud {
  hc::UIManager* ui = nullptr;
  std::vector<hc::UISideQuest*> lines;
};

Hud BuildHud(hc::Engine& engine) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Error);
  hc::RegisterGameComponents();
  hc::PlayerPrefs::SetStore(std::make_unique<hc::MemoryPreferenceStore>());
  auto* data = hc::GameObject::Create("GameData")->AddComponent<hc::GameData>();
  data->_listXPRequired = {40, 60, 80, 100, 120};
  data->listCatBed = {hc::Ref<hc::GameObject>(hc::GameObject::Create("Bed"))};
  hc::GameObject* root = hc::LoadTemplate("ui/hud");
  if (!root) std::abort();
  Hud hud;
  hud.ui = root->GetComponent<hc::UIManager>();
  ShowAll(root->transform());
  engine.Step(2);
  auto* card = root->GetComponentInChildren<hc::UIMainQuest>();
  card->SetContent("Turn the whole house upside down!", 40);
  card->SetProcess(3, 10);
  for (auto* line : root->GetComponentsInChildren<hc::UISideQuest>()) {
    line->SetContent("Shoot {target} hoops with the basketball");
    line->SetProcess(1, 5);
    hud.lines.push_back(line);
  }
  hud.ui->PlayObjective("Throw things at thieves to stop them!");
  engine.Step(30);
  return hud;
}

void BM_HudFrame(benchmark::State& state) {
  hc::Engine engine;
  Hud hud = BuildHud(engine);
  int process = 0;
  for (auto _ : state) {
    hud.lines[0]->SetProcess(++process % 5, 5);  // a text change: the list lays out again
    engine.Frame(1.0 / 60.0);
  }
  hc::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the whole HUD laid out again (a language change, a new screen size).
void BM_HudFrameFullLayout(benchmark::State& state) {
  hc::Engine engine;
  Hud hud = BuildHud(engine);
  hc::RectTransform* root = hc::RectTransform::Of(*hud.ui->gameObject());
  for (auto _ : state) {
    hc::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    engine.Frame(1.0 / 60.0);
  }
  hc::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_HudFrameFullLayout)->Unit(benchmark::kMicrosecond);

void BM_LevelUpWithFiveFishInFlight(benchmark::State& state) {
  hc::Engine engine;
  Hud hud = BuildHud(engine);
  hc::UIManager* ui = hud.ui;
  bool landed = true;
  int flights = 0;
  for (auto _ : state) {
    if (landed) {
      landed = false;
      ++flights;
      // A level gained and its 25 fish (five icons) on their way to the counter.
      hc::Prefs::SAVE_LEVEL_XP(hc::Prefs::SAVE_LEVEL_XP() +
                               hc::GameData::Instance()->GetXPRequired());
      ui->DoFlyFish(hc::Vector3(960, 540, 0), 25, [&landed] { landed = true; });
    }
    engine.Frame(1.0 / 60.0);
  }
  state.counters["flights"] = flights;
  hc::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_LevelUpWithFiveFishInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
