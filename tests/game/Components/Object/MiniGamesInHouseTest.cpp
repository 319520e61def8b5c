// The mole lover game on the study's table and the mouse hunt at the mouse hole, in the house as
// the "Game" scene builds it: opened through the cat's Interact, played by taps and catches.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "GameStrings.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Text.h"
#include "game/Components/Object/MoleLover/MoleMiniGame.h"
#include "game/Components/Object/Mouse/MouseCage.h"
#include "game/Components/Object/Mouse/MouseMiniGame.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class MiniGamesInHouseTest : public EngineTest {
 protected:
  // A returning player at position 5, so the house starts without the opening cut scene.
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    Prefs::CURRENT_MAIN_QUEST(5);
    LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
    Advance(2.0);
    cat = FindObjectOfType<Player>();
    quests = QuestManager::InstanceIfExists();
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(quests, nullptr);
    mole = quests->listMiniGame[2].Get();
    mouse = quests->listMiniGame[1].Get();
    ASSERT_NE(mole, nullptr);
    ASSERT_NE(mouse, nullptr);
    for (const Ref<MiniGameObject>& p : mole->listMiniGameObject)
      if (auto* m = dynamic_cast<MoleMiniGame*>(p.Get())) moles.push_back(m);
    for (const Ref<MiniGameObject>& p : mouse->listMiniGameObject)
      if (auto* m = dynamic_cast<MouseMiniGame*>(p.Get())) mice.push_back(m);
    log.Clear();
  }
  // The cat presses Interact on a mini game's start object.
  void InteractWith(MiniGame* game) {
    cat->interactingObject = game->transform()->GetChild(0)->GetComponent<LoadableObject>();
    cat->Interact();
  }
  void Tap(const Vector3& world) {
    const Vector3 p = Camera::main()->WorldToScreenPoint(world);
    InputDevice::TouchBegin(0, {p.x, p.y});
    Step();
    InputDevice::TouchEnd(0, {p.x, p.y});
    Step();
  }
  // Steps until `done` holds, for at most `seconds`.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  int WarningsAndErrors() { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }

  Player* cat = nullptr;
  QuestManager* quests = nullptr;
  MiniGame* mole = nullptr;
  MiniGame* mouse = nullptr;
  std::vector<MoleMiniGame*> moles;
  std::vector<MouseMiniGame*> mice;
};

TEST_F(MiniGamesInHouseTest, TheTableOpensItsStartScreenAndPlayStartsTheMolesHidden) {
  ASSERT_GE(moles.size(), 6u);
  for (MoleMiniGame* m : moles) EXPECT_FLOAT_EQ(m->transform()->localPosition().y, m->lowerY);
  InteractWith(mole);
  EXPECT_TRUE(mole->canvasStart->activeSelf());
  EXPECT_FALSE(cat->CanControl());
  mole->OnPlayButtonClick();
  EXPECT_FALSE(mole->canvasStart->activeSelf());
  EXPECT_TRUE(mole->isPlaying);
  EXPECT_TRUE(mole->gameView->activeSelf());
  EXPECT_FALSE(cat->CanControl());  // the mole game is played by taps alone
  // Every mole waits 3 to 5 s hidden before it rises.
  Advance(2.9);
  for (MoleMiniGame* m : moles) EXPECT_FLOAT_EQ(m->transform()->localPosition().y, m->lowerY);
  Advance(2.2);
  int risen = 0;
  for (MoleMiniGame* m : moles) risen += m->transform()->localPosition().y > m->lowerY ? 1 : 0;
  EXPECT_EQ(risen, static_cast<int>(moles.size()));
  EXPECT_EQ(WarningsAndErrors(), 0);
}

// Taps count only on a mole that is fully up; the hit sends it down at once, so a second tap on
// it counts nothing.
TEST_F(MiniGamesInHouseTest, ATapOnARisingMoleMissesAndTwoTapsOnARaisedOneCountOnce) {
  mole->OnPlayButtonClick();
  MoleMiniGame* m = moles[0];
  ASSERT_TRUE(StepUntil([m] { return Tween::TweensOf(m->transform()) > 0; }, 5.5));
  Step(6);  // a tenth of the way up: above the table top, still rising
  ASSERT_FALSE(m->canInteract);
  Tap(m->transform()->position());
  EXPECT_EQ(mole->currentCount, 0);
  ASSERT_TRUE(StepUntil([m] { return m->canInteract; }, 1.0));
  const Vector3 at = m->transform()->position();
  Tap(at);
  EXPECT_EQ(mole->currentCount, 1);
  EXPECT_FALSE(m->canInteract);
  Tap(at);
  EXPECT_EQ(mole->currentCount, 1);
  // The hit took it down in 0.5 s; 45 s after the start the game ends and every mole is hidden.
  Advance(45.0);
  EXPECT_FALSE(mole->isPlaying);
  EXPECT_FALSE(mole->gameView->activeSelf());
  EXPECT_TRUE(cat->CanControl());
  for (MoleMiniGame* each : moles) {
    EXPECT_FLOAT_EQ(each->transform()->localPosition().y, each->lowerY);
    EXPECT_FALSE(each->canInteract);
  }
}

TEST_F(MiniGamesInHouseTest, TheCageOpensTheMiceWanderAndACaughtMouseStaysIdleAtItsStart) {
  ASSERT_GE(mice.size(), 4u);
  InteractWith(mouse);
  EXPECT_TRUE(mouse->canvasStart->activeSelf());
  mouse->OnPlayButtonClick();
  EXPECT_TRUE(cat->CanControl());  // the cat runs after the mice
  auto* cage = dynamic_cast<MouseCage*>(mouse->listMiniGameObject[0].Get());
  ASSERT_NE(cage, nullptr);
  EXPECT_TRUE(cage->animator->GetBool("isOpen"));
  Advance(2.0);
  for (MouseMiniGame* m : mice)
    EXPECT_GT(Vec3::Distance(m->transform()->position(), m->startPos), 0.2f)
        << m->gameObject()->name;
  // The first mouse to pause after its wander step is caught there.
  MouseMiniGame* caught = nullptr;
  const auto pausing = [&] {
    for (MouseMiniGame* m : mice)
      if (m->isWaiting) caught = m;
    return caught != nullptr;
  };
  ASSERT_TRUE(StepUntil(pausing, 40.0));
  cat->interactingObject = caught->GetComponent<LoadableObject>();
  cat->Interact();
  EXPECT_EQ(mouse->currentCount, 1);
  EXPECT_FALSE(caught->agent->enabled());
  EXPECT_EQ(caught->transform()->position(), caught->startPos);
  Advance(12.0);  // the others go on; the caught one stays put
  EXPECT_EQ(caught->transform()->position(), caught->startPos);
  EXPECT_TRUE(mouse->isPlaying);
  EXPECT_EQ(WarningsAndErrors(), 0);
}

TEST_F(MiniGamesInHouseTest, ThreeCatchesWinTheHuntAndTheMiceGoHomeWithTheCageShut) {
  Prefs::SET_CURRENT_SIDE_QUEST(1, 4);  // "Win the mouse hunt"
  quests->listCurrentSideQuestData[1] = quests->sideQuestData[4];
  Prefs::SET_SIDE_QUEST_PROCESS(1, 0);
  mouse->OnPlayButtonClick();
  Advance(3.0);
  for (int i = 0; i < 3; ++i) {
    cat->interactingObject = mice[i]->GetComponent<LoadableObject>();
    cat->Interact();
  }
  EXPECT_FALSE(mouse->isPlaying);
  EXPECT_TRUE(mouse->canvasComplete->activeSelf());
  EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(1), 1);
  auto* cage = dynamic_cast<MouseCage*>(mouse->listMiniGameObject[0].Get());
  EXPECT_FALSE(cage->animator->GetBool("isOpen"));
  for (MouseMiniGame* m : mice) {
    EXPECT_EQ(m->transform()->position(), m->startPos);
    EXPECT_FALSE(m->agent->enabled());
  }
}

// The mice are small things on the floor, not walls: the cat's view finds one at rest, and the
// cat walks out from the cage between the two mice waiting in front of it (they stand taller than
// the cat's step).
TEST_F(MiniGamesInHouseTest, TheCatAimsAtAMouseAtRestAndWalksOverTheMice) {
  ASSERT_GE(mice.size(), 4u);
  const Transform* cage = mouse->listMiniGameObject[0]->transform();
  const Vector3 between =
      (mice[2]->transform()->position() + mice[3]->transform()->position()) * 0.5f;
  Vector3 out = between - cage->position();
  out.y = 0;
  out = Vec3::Normalized(out);
  CharacterController* body = cat->GetComponent<CharacterController>();
  ASSERT_NE(body, nullptr);
  body->SetEnabled(false);
  cat->transform()->SetPosition(cage->position() + Vec3::up * 0.01f);
  body->SetEnabled(true);
  MouseLookCam* look = cat->mouseLookCam.Get();
  ASSERT_NE(look, nullptr);
  const auto lookAlong = [look](const Vector3& d) {
    look->rotationX = Mathf::Rad2Deg * std::atan2(d.x, d.z);
    look->rotationY = Mathf::Rad2Deg * std::atan2(d.y, std::hypot(d.x, d.z));
    look->camFPS->SetRotation(Quat::Euler(-look->rotationY, look->rotationX, 0));
  };
  // Twice: the view sits ahead of the cat's centre and moves as the cat turns.
  for (int i = 0; i < 2; ++i) {
    lookAlong(mice[2]->transform()->position() + Vec3::up * 0.045f - look->camFPS->position());
    Step(3);
  }
  EXPECT_EQ(cat->interactingObject.Get(), mice[2]->GetComponent<LoadableObject>());

  lookAlong(out);
  InputDevice::SetAxis("Vertical", 1.f);
  Advance(1.0);
  InputDevice::ClearAxis("Vertical");
  EXPECT_GT(Vec3::Dot(cat->transform()->position() - between, out), 0.3f)
      << "the cat stopped at the mice";
  EXPECT_EQ(WarningsAndErrors(), 0);
}

// While the mole game runs, the mouse hole's Play does nothing: one mini game at a time.
TEST_F(MiniGamesInHouseTest, TheMouseHoleStaysShutWhileTheMoleGameRuns) {
  mole->OnPlayButtonClick();
  InteractWith(mouse);
  EXPECT_FALSE(mouse->canvasStart->activeSelf());
  EXPECT_FALSE(mouse->isPlaying);
  EXPECT_EQ(WarningsAndErrors(), 0);
}

// The start and success screens speak the selected language: titles and hints alike.
TEST_F(MiniGamesInHouseTest, TheScreensTextsFollowTheLanguage) {
  const struct {
    const char* path;
    const char* key;
  } texts[] = {{"Mouse Start/Main/Title", "Mouse Hunt"},
               {"Mouse Start/Main/Hint", "Catch 3 mice in 60 seconds!"},
               {"Mouse Complete/Main/Title", "Well done!"},
               {"Mouse Complete/Main/Hint", "You caught three mice!"},
               {"Mole Start/Main/Title", "Mole Lover"},
               {"Mole Start/Main/Hint", "Whack as many moles as you can in 45 seconds!"}};
  Transform* screens = nullptr;
  for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
    if (g->name == "Mini Game Screens") screens = g->transform();
  ASSERT_NE(screens, nullptr);
  for (const auto& t : texts)
    screens->Find(t.path)->parent()->parent()->gameObject()->SetActive(true);
  auto& loc = LocalizationSettings::Get();
  const Locale german = loc.AvailableLocales()[2];
  ASSERT_EQ(german.code, "de");
  loc.SetSelectedLocale(german);
  Step(3);
  const StringTable table = GameStrings("de");
  for (const auto& t : texts) {
    SCOPED_TRACE(t.path);
    const std::string shown = screens->Find(t.path)->GetComponent<Text>()->text();
    EXPECT_EQ(shown, table.GetEntry(t.key).GetLocalizedString());
    EXPECT_NE(shown, t.key) << "still in English";
  }
}

}  // namespace
}  // namespace hc::test
