// Quest 16 in the real house: the cat carries the study's parrot to its cage and locks it up, by
// keys alone (G picks up, E locks up).
#include "EngineFixture.h"
#include "engine/core/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/ParrotAttack/Parrot.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class LockUpTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    Prefs::CURRENT_MAIN_QUEST(16);
    ASSERT_EQ(LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json").errors, 0);
    cat = FindObjectOfType<Player>();
    ASSERT_NE(cat, nullptr);
    hold = cat->GetComponent<HoldObject>();
    look = cat->GetComponent<MouseLookCam>();
    for (LoadableObject* lo : FindObjectsOfType<LoadableObject>(true)) {
      if (lo->type == ObjectType::Parrot) parrot = lo;
      if (lo->type == ObjectType::Cage) cage = lo;
    }
    ASSERT_NE(parrot, nullptr);
    ASSERT_NE(cage, nullptr);
    Advance(3);  // the texts load and the visit starts
    ASSERT_EQ(QuestManager::Instance()->currentQuestData.QuestID, 16);
  }
  // The cat stands at `at` (the study's floor) and looks at `point`.
  void StandAndLook(Vector3 at, Vector3 point) {
    CharacterController* cc = cat->GetComponent<CharacterController>();
    cc->SetEnabled(false);
    cat->transform()->SetPosition(at);
    cc->SetEnabled(true);
    LookAt(point);
  }
  void LookAt(Vector3 point) {
    const Vector3 d = point - look->camFPS->position();
    look->rotationX = glm::degrees(std::atan2(d.x, d.z));
    look->rotationY = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
    look->camFPS->SetRotation(Quat::Euler(-look->rotationY, look->rotationX, 0));
    Step(3);
  }
  void Press(KeyCode key) {
    InputDevice::PressKey(key);
    Step();
    InputDevice::ReleaseKey(key);
    Step();
  }
  static Vector3 Centre(LoadableObject* lo) {
    Vector3 at;
    Quaternion rotation;
    lo->GetComponent<Collider>()->ShapePose(at, rotation);
    return at;
  }

  // The house loaded on its own has no ad manager (the home screen makes it): that warning only.
  void ExpectCleanLog() {
    for (const auto& e : log.entries())
      if (e.level >= LogLevel::Warning &&
          e.message.find("there is no ManagerAds in this scene") == std::string::npos)
        ADD_FAILURE() << e.message;
  }

  Player* cat = nullptr;
  HoldObject* hold = nullptr;
  MouseLookCam* look = nullptr;
  LoadableObject* parrot = nullptr;
  LoadableObject* cage = nullptr;
};

TEST_F(LockUpTest, TheCarriedParrotIsLockedInTheCageAndTheQuestCompletes) {
  GameObject* caged = parrot->GetComponent<Parrot>()->realParrot.Get();
  ASSERT_NE(caged, nullptr);
  EXPECT_FALSE(caged->activeSelf());
  const Vector3 bird = Centre(parrot);
  // From the window side, so that the cage is not behind the bird.
  StandAndLook(bird + Vector3(0, -bird.y + 2.8f, -0.9f), bird);
  ASSERT_EQ(cat->interactingObject.Get(), parrot);
  Press(KeyCode::G);
  ASSERT_EQ(hold->CurrentLoadableObject.Get(), parrot);

  // Without the cage in sight E does nothing: the parrot stays carried.
  LookAt(cat->transform()->position() + Vector3(1, 0.2f, 0));
  ASSERT_EQ(cat->interactingCage.Get(), nullptr);
  Press(KeyCode::E);
  EXPECT_EQ(hold->CurrentLoadableObject.Get(), parrot);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 16);

  LookAt(Centre(cage));
  ASSERT_EQ(cat->interactingCage.Get(), cage);
  Press(KeyCode::E);
  EXPECT_TRUE(caged->activeInHierarchy());
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  EXPECT_FALSE(hold->Busy);
  EXPECT_TRUE(cat->CanControl());
  Advance(4);  // the card's completion
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 17);
  ExpectCleanLog();
}

}  // namespace
}  // namespace hc::test
