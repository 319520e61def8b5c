// A new player's first minute in the "Game" scene: the tutorial overlay after the opening cut
// scene, and the letter on the coffee table, aimed at, brought before the eyes and read.
#include <algorithm>
#include <cmath>

#include "AllowedDataFolder.h"
#include "CatDriver.h"
#include "EngineFixture.h"
#include "GameStrings.h"
#include "ReturningPlayer.h"
#include "app/InputScript.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/Components/Localiz/LocalizedLabel.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Outline/OutlineEffect.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

constexpr const char* kTouchHint = "Move with the joystick, drag to look around";
constexpr const char* kDesktopHint =
    "Move with the joystick, WASD or the arrow keys; drag with the mouse on the right half to "
    "look around";

class FirstMinuteTest : public EngineTest {
 protected:
  void StartFresh(bool keyboardAndMouse) {
    InputDevices::keyboardAndMouse = keyboardAndMouse;
    cat_ = EnterHouse();  // a fresh save: the opening cut scene, then the tutorial
    ASSERT_NE(cat_, nullptr);
    UIManager* hud = UIManager::InstanceIfExists();
    ASSERT_NE(hud, nullptr);
    tutorial_ = hud->tutorial.Get();
    ASSERT_NE(tutorial_, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return cat_->CanControl() && tutorial_->activeSelf(); }, 40))
        << "the opening cut scene did not hand over to the tutorial";
  }
  void TearDown() override { InputDevices::keyboardAndMouse = false; }

  // Holds W for `seconds` of game time.
  void Walk(double seconds) {
    InputDevice::PressKey(KeyCode::W);
    Advance(seconds);
    InputDevice::ReleaseKey(KeyCode::W);
    Step();
  }
  // A finger dragged across the right half for `seconds`.
  void Look(double seconds) {
    Vector2 at(0.75f * Screen::width, 0.5f * Screen::height);
    InputDevice::TouchBegin(0, at);
    Step();
    for (double t = 0; t < seconds; t += engine().frameInterval()) {
      at.x += 2.f;
      InputDevice::TouchMove(0, at);
      Step();
    }
    InputDevice::TouchEnd(0, at);
    Step();
  }
  std::string Shown() const {
    const Text* text = tutorial_->GetComponentInChildren<Text>();
    return text ? text->text() : std::string();
  }

  // The hint shown, then walking and looking in the order given: each alone, and each for too
  // short a moment, leaves the overlay up; both together take it away.
  void PlayTutorial(bool walkFirst) {
    if (walkFirst) {
      Walk(1.0);
      EXPECT_TRUE(tutorial_->activeSelf()) << "walking alone does not end it";
      Look(0.1);
      EXPECT_TRUE(tutorial_->activeSelf()) << "a glance too short to count";
      Look(0.5);
    } else {
      Look(1.0);
      EXPECT_TRUE(tutorial_->activeSelf()) << "looking alone does not end it";
      Walk(0.2);
      EXPECT_TRUE(tutorial_->activeSelf()) << "a step too short to count";
      Walk(0.6);
    }
    EXPECT_FALSE(tutorial_->activeSelf());
  }

  Player* cat_ = nullptr;
  GameObject* tutorial_ = nullptr;
};

TEST_F(FirstMinuteTest, TheTutorialStaysUntilThePlayerHasWalkedAndLooked) {
  StartFresh(false);
  if (HasFatalFailure()) return;
  Step(3);
  EXPECT_EQ(Shown(), kTouchHint);
  PlayTutorial(true);
}

// With a keyboard and a mouse the overlay names them as well.
TEST_F(FirstMinuteTest, OnTheDesktopTheTutorialNamesTheKeysAndTheMouse) {
  StartFresh(true);
  if (HasFatalFailure()) return;
  Step(3);
  EXPECT_EQ(Shown(), kDesktopHint);
  PlayTutorial(false);
}

// A player who never walks nor looks still loses the overlay once the first card completes.
TEST_F(FirstMinuteTest, TheFirstCompletedMainCardEndsTheTutorial) {
  StartFresh(false);
  if (HasFatalFailure()) return;
  QuestManager* quests = QuestManager::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  Advance(2);
  EXPECT_TRUE(tutorial_->activeSelf());
  quests->CompleteMainCard();
  Step(2);
  EXPECT_FALSE(tutorial_->activeSelf());
}

// From the floor round the letter, the widest window of pitch (at the yaw that points at it)
// through which the cat's 2 m grab ray finds it in plain view.
TEST_F(FirstMinuteTest, TheLetterIsAimedAtFromTheFloorThroughAWideWindowOfPitch) {
  StartFresh(false);
  if (HasFatalFailure()) return;
  LoadableObject* letter = CatDriver::Loadable("House/Living Room/Interactables/Letter");
  ASSERT_NE(letter, nullptr);
  const Camera* view = Camera::main();
  ASSERT_NE(view, nullptr);
  const float eye = view->transform()->position().y - cat_->transform()->position().y;
  const Vector3 centre = CatDriver::Centre(*letter);
  const int mask = LayerMask::GetMask("InteractableObject");
  float widest = 0.f;
  for (int side = 0; side < 16; ++side) {
    const float a = glm::radians(22.5f * static_cast<float>(side));
    for (float distance : {0.6f, 0.85f, 1.1f}) {
      const Vector3 from(centre.x + std::cos(a) * distance, eye, centre.z + std::sin(a) * distance);
      Vector3 flat = centre - from;
      flat.y = 0;
      flat = Vec3::Normalized(flat);
      float run = 0.f;
      for (float pitch = -60.f; pitch <= 60.f; pitch += 0.1f) {
        const float p = glm::radians(pitch);
        const Vector3 dir = flat * std::cos(p) + Vec3::up * std::sin(p);
        RaycastHit hit, first;
        // The grab ray looks only at interactive objects; the player sees only what no
        // furniture hides.
        const bool onLetter =
            Physics::Raycast(from, dir, hit, HoldObject::kGrabRange, mask) && hit.transform() &&
            hit.transform()->gameObject() == letter->gameObject() &&
            Physics::Raycast(from, dir, first, HoldObject::kGrabRange,
                             Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
            first.distance >= hit.distance - 1e-3f;
        run = onLetter ? run + 0.1f : 0.f;
        widest = std::max(widest, run);
      }
    }
  }
  EXPECT_GE(widest, 6.f) << "degrees of pitch";
}

// Read from the front, the letter glides before the eyes facing the view, without the aim's
// outline, and its page shows the letter's text until Interact puts it away.
TEST_F(FirstMinuteTest, TheLetterIsReadFacingTheViewWithItsText) {
  StartFresh(false);
  if (HasFatalFailure()) return;
  LoadableObject* letter = CatDriver::Loadable("House/Living Room/Interactables/Letter");
  ASSERT_NE(letter, nullptr);
  HoldObject* hold = cat_->holdObject.Get();
  ASSERT_NE(hold, nullptr);
  GameObject* page = hold->letterPage.Get();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->activeSelf());
  CatDriver driver(engine(), *cat_);
  Vector3 facing = letter->transform()->up();
  facing.y = 0;
  ASSERT_GT(Vec3::SqrMagnitude(facing), 0.25f) << "the written face looks into the room";
  ASSERT_TRUE(driver.WalkTo(CatDriver::Centre(*letter) + Vec3::Normalized(facing) * 0.85f, 0.2f));
  ASSERT_TRUE(driver.Aim(*letter));
  driver.Interact();
  driver.Wait(LoadableObject::kLetterGlideSeconds + 0.2);
  ASSERT_TRUE(hold->Busy);
  const Transform* view = Camera::main()->transform();
  EXPECT_LT(Vec3::Dot(letter->transform()->up(), view->forward()), -0.99f)
      << "the written face turned to the eyes";
  const OutlineEffect* outlines = OutlineEffect::Instance();
  ASSERT_NE(outlines, nullptr);
  EXPECT_FALSE(outlines->outlines.Contains(letter->outline)) << "no aim outline round the page";
  ASSERT_TRUE(page->activeInHierarchy());
  const Text* text = page->GetComponentInChildren<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), GameStrings("en").GetEntry("Letter_Content").GetLocalizedString());
  driver.Interact();
  EXPECT_FALSE(page->activeSelf());
  EXPECT_FALSE(letter->gameObject()->activeSelf());
  EXPECT_TRUE(cat_->CanControl());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The script the real window plays for docs/letter.png, played here on the same frame clock: after
// the opening cut scene the cat walks to the coffee table and reads the letter, which stands
// before the eyes with its page when the picture is taken.
TEST_F(FirstMinuteTest, TheScreenshotScriptReadsTheLetter) {
  InputDevices::keyboardAndMouse = true;
  cat_ = EnterHouse();
  ASSERT_NE(cat_, nullptr);
  AllowedDataFolder docs(HOUSECAT_DOCS_DIR);
  std::string error;
  auto script =
      InputScript::Load(std::filesystem::path(HOUSECAT_DOCS_DIR) / "letter-script.txt", error);
  ASSERT_TRUE(script) << error;
  constexpr double kPictureAt = 26.2;
  for (double clock = 0; clock < kPictureAt; clock += engine().frameInterval()) {
    script->Play(clock, 1280, 720);
    Step();
  }
  HoldObject* hold = cat_->holdObject.Get();
  ASSERT_NE(hold, nullptr);
  const LoadableObject* letter = hold->CurrentLoadableObject.Get();
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->type, ObjectType::Letter);
  EXPECT_TRUE(hold->letterPage->activeInHierarchy());
  EXPECT_FALSE(UIManager::Instance()->tutorial->activeSelf()) << "walked and looked";
}

}  // namespace
}  // namespace hc::test
