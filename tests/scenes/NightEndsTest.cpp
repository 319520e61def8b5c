// The two ends of the Zude Ruzev night in the "Game" scene as the game loads it: five things
// carried out, or 180 s held; the closing cut scene of each, played to its end signal; what each
// stores; the night-over popup after it, with no arrow left on the floor; and the way back from
// a night begun inside the main house.
#include <string>

#include "EngineFixture.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Time.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/PopupNightOver.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Utils/Prefs.h"
#include "scenes/SceneList.h"

namespace hc::test {
namespace {

class NightEndsTest : public EngineTest {
 protected:
  // The "Game" scene for a save at `position`, chosen as chapter 2 on the home screen or not.
  void SetUp() override { scenes::RegisterScenes(); }
  void Open(bool chapter2, int position) {
    Prefs::CURRENT_MAIN_QUEST(position);
    SceneDataPass::Instance()->IsPlayZudeRuzevMode = chapter2;
    SceneManager::LoadScene("Game");
    Step();
    Bind();
  }
  void Bind() {
    qm = QuestManager::Instance();
    ui = UIManager::Instance();
    ASSERT_GT(qm->listMiniGame.size(), 3u);
    night = qm->listMiniGame[3].Get();
    ASSERT_NE(night, nullptr);
    thieves = dynamic_cast<Thieves*>(night->listMiniGameObject.at(0).Get());
    ASSERT_NE(thieves, nullptr);
    popup = dynamic_cast<PopupNightOver*>(ui->popupNightOver.Get());
    ASSERT_NE(popup, nullptr);
  }
  bool Over() const { return popup->gameObject()->activeSelf(); }
  static bool Lit(const std::string& lighting) {
    for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == lighting) return g->activeSelf();
    ADD_FAILURE() << "no " << lighting;
    return false;
  }
  // No arrow of either thief lies on the floor: none listed, every one of the pool put away.
  void ExpectNoArrows() {
    for (Thief* t : {thieves->thief1.Get(), thieves->thief2.Get()})
      EXPECT_TRUE(t->listArrow.empty()) << t->gameObject()->name;
    Transform* pool = thieves->thief1->navPathArrowGen->transform();
    ASSERT_GT(pool->childCount(), 1) << "the night laid no arrows";
    for (int i = 0; i < pool->childCount(); ++i)
      EXPECT_FALSE(pool->GetChild(i)->gameObject()->activeSelf()) << i;
  }
  // Lines other than these fail the test: the scene runs without an ad manager here.
  void ExpectNoWarnings() {
    for (const auto& e : log.entries())
      if (e.message.find("there is no ManagerAds in this scene") == std::string::npos) {
        EXPECT_LT(e.level, LogLevel::Warning) << e.message;
      }
  }

  QuestManager* qm = nullptr;
  UIManager* ui = nullptr;
  MiniGame* night = nullptr;
  Thieves* thieves = nullptr;
  PopupNightOver* popup = nullptr;
};

// Left alone, the burglars carry five things out before the 180 s are up: cut scene 10, nothing
// stored. With only four things in the house they run out of work and the night ends by time
// alone: cut scene 11, "Complete.ZudeRuzev" stored. Either way the closing cut scene plays to its
// end signal, then the night-over popup holds the game, Doduze hidden, no arrow on the floor.
TEST_F(NightEndsTest, FiveThingsOutOrOneHundredEightySecondsEachWithItsCutSceneThenThePopup) {
  struct Case {
    const char* name;
    size_t things;
    int cutScene;
    bool byTime;
  };
  for (const Case& c : {Case{"five things carried out", 7, MiniGame::kNightLostCutScene, false},
                        Case{"four things to take", 4, MiniGame::kNightSurvivedCutScene, true}}) {
    SCOPED_TRACE(c.name);
    Open(true, 0);
    thieves->listStuff.resize(c.things);
    // Cut scene 9 hands over to the night: the task on the banner and the night's preset.
    ASSERT_TRUE(AdvanceUntil([&] { return night->isPlaying; }, 12));
    EXPECT_EQ(ui->objectiveContent->text(), qm->throwThingString);
    EXPECT_EQ(night->targetCount, 5);
    EXPECT_EQ(night->timer->timerText->text(), "03:00");
    const float begun = Time::time;
    ASSERT_TRUE(AdvanceUntil([&] { return !night->isPlaying; }, 182));
    const float lasted = Time::time - begun;
    if (c.byTime) {
      EXPECT_NEAR(lasted, 180.f, 0.1f);
      EXPECT_EQ(night->currentCount, 4);
      for (const Ref<Stuff>& s : thieves->listStuff) EXPECT_TRUE(s->IsStealed);
    } else {
      EXPECT_LT(lasted, 179.f);
      EXPECT_EQ(night->currentCount, 5);
    }
    EXPECT_EQ(qm->cutSceneID, c.cutScene);
    CutScene* closing = qm->listCutScene.at(static_cast<size_t>(c.cutScene)).Get();
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->gameObject()->activeSelf());
    EXPECT_FALSE(thieves->gameObject()->activeSelf());
    EXPECT_FALSE(night->timer->gameObject()->activeSelf());
    ExpectNoArrows();

    const double length = closing->timeLine->duration();
    const float ended = Time::time;
    ASSERT_TRUE(AdvanceUntil([&] { return Over(); }, length + 3));
    EXPECT_GE(Time::time - ended, length - 0.02) << "the popup came before the end signal";
    EXPECT_FALSE(closing->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_FALSE(GameManager::Instance()->doduze->activeSelf());
    EXPECT_EQ(Prefs::SAVE_COMPLETE_HOME_ALONE_MODE(), c.byTime);
    ExpectNoArrows();
    ExpectNoWarnings();
    Time::timeScale = 1.f;
  }
}

// A night begun inside the main house (as the new-mode offer begins it) darkens the house; at
// its end Continue loads the main house again by day, with no night and the saved quest kept.
TEST_F(NightEndsTest, ContinueAfterANightBegunInTheMainHouseReloadsTheMainHouse) {
  Open(false, 2);
  ASSERT_TRUE(AdvanceUntil([&] { return qm->started; }, 2));
  qm->PlayZudeRuzevMode();
  EXPECT_TRUE(Lit("Lighting Night"));
  EXPECT_FALSE(Lit("Lighting Day"));
  ASSERT_TRUE(AdvanceUntil([&] { return Over(); }, 200));
  EXPECT_FALSE(Prefs::SAVE_COMPLETE_HOME_ALONE_MODE());
  Step();  // the popup wires its buttons as it starts

  ASSERT_TRUE(popup->continueButton->Press());
  Step(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(Time::timeScale, 1.f);
  Bind();
  ASSERT_TRUE(AdvanceUntil([&] { return qm->started; }, 2));
  Advance(10);
  EXPECT_FALSE(night->isPlaying);
  EXPECT_FALSE(qm->listCutScene.at(QuestManager::kZudeRuzevCutScene)->gameObject()->activeSelf());
  EXPECT_TRUE(Lit("Lighting Day"));
  EXPECT_FALSE(Lit("Lighting Night"));
  EXPECT_TRUE(GameManager::Instance()->doduze->activeSelf());
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 2);
  EXPECT_FALSE(Over());
  ExpectNoWarnings();
}

}  // namespace
}  // namespace hc::test
