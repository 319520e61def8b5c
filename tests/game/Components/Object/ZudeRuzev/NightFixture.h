#pragma once
// The Zude Ruzev night in the real house: the scene loaded as a returning player (or as chapter 2),
// the night, its two burglars and the cat at hand.
#include <cmath>
#include <functional>
#include <string>

#include "../../../../engine/services/AdTestSupport.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {

inline float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// On the ad layer's stand-ins, so a test may bring the ad manager in (none is there by default).
class ThievesTest : public AdsTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    // A returning player (no opening cut scene holds the cat), or a new one who chose chapter 2.
    Prefs::CURRENT_MAIN_QUEST(Chapter2() ? 0 : 2);
    LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
    SceneDataPass::Instance()->IsPlayZudeRuzevMode = Chapter2();
    Step();
    QuestManager* qm = QuestManager::Instance();
    ASSERT_GT(qm->listMiniGame.size(), 3u);
    night = qm->listMiniGame[3].Get();
    ASSERT_NE(night, nullptr);
    thieves = dynamic_cast<Thieves*>(night->listMiniGameObject.at(0).Get());
    ASSERT_NE(thieves, nullptr);
    fat = thieves->thief1.Get();
    slim = thieves->thief2.Get();
    ASSERT_NE(fat, nullptr);
    ASSERT_NE(slim, nullptr);
    cat = GameManager::Instance()->player.Get();
    PutCat({8.0f, 0.f, 6.3f});
  }

  virtual bool Chapter2() const { return false; }
  static GameObject* Root(const std::string& name) {
    for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == name) return g;
    return nullptr;
  }

  void PutCat(const Vector3& at) {
    CharacterController* cc = cat->controller.Get();
    cc->SetEnabled(false);
    cat->transform()->SetPosition(at);
    cc->SetEnabled(true);
  }
  Stuff* item(int i) { return thieves->listStuff.at(static_cast<size_t>(i)).Get(); }
  static bool Carrying(const Thief* t) {
    return t->IsMovingToDoor && !t->IsMovingToStuff && t->animator->GetBool("Grab");
  }
  // The night begins as the quest flow starts it, without the cut scene.
  void StartNight() {
    night->PlayWithTimeLimit();
    ASSERT_TRUE(night->isPlaying);
  }
  // Puts `t` within reach of `goal` and lets it arrive.
  void WalkLastSteps(Thief* t, const Vector3& goal, std::function<bool()> done) {
    t->transform()->SetPosition(Vector3(goal.x, 0.f, goal.z + 0.3f));
    ASSERT_TRUE(AdvanceUntil(done, 5)) << t->gameObject()->name << " never got there";
  }
  // Thief 1 walks up to its item and picks it up.
  void PickUpFirst() {
    StartNight();
    Step(2);
    WalkLastSteps(fat, item(0)->transform()->position(), [&] { return Carrying(fat); });
  }

  MiniGame* night = nullptr;
  Thieves* thieves = nullptr;
  Thief *fat = nullptr, *slim = nullptr;
  Player* cat = nullptr;
};

}  // namespace hc::test
