/*
 * Plays the loaded sandbox scene through simulated touches and keys, then checks where the player,
 * the walker and the HUD ended up. The fixture fixes the screen, loads the scene and finds the
 * player; the helpers feed input and run frames between its changes. The checks compare positions,
 * look angles, the held body and label texts with tolerances, so they pin behaviour rather than
 * exact motion. Tests that depend on the view's direction set it themselves or rely on the
 * starting view along +z.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Ui.h"
#include "scenes/SandboxHud.h"
#include "scenes/SandboxPlayer.h"
#include "scenes/SandboxScene.h"
#include "scenes/SandboxWalker.h"

namespace hc::test {
namespace {

// The sandbox loaded on a 1280 × 720 screen at 60 frames a second.
class SandboxTest : public EngineTest {
 protected:
  void SetUp() override {
    // Touch positions in the tests are pixels of this screen, so x = 640 divides the left half
    // from the right.
    InputDevice::SetScreen(1280, 720, 96);
    scenes::RegisterSandboxScene();
    SceneManager::LoadScene(scenes::kSandboxSceneName);
    Step(2);
    player = FindObjectOfType<scenes::SandboxPlayer>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use the player
    // without checking it again.
    ASSERT_NE(player, nullptr);
  }

  Vector3 PlayerAt() const { return player->transform()->position(); }
  // The frame between touch-down and lift lets the scene see them as two separate events at one
  // place, without any drag.
  void Tap(Vector2 at) {
    InputDevice::TouchBegin(1, at);
    Step();
    InputDevice::TouchEnd(1, at);
    Step();
  }
  // The last step gives the scene a frame with the key up before the caller reads anything.
  void Hold(KeyCode key, double seconds) {
    InputDevice::PressKey(key);
    Advance(seconds);
    InputDevice::ReleaseKey(key);
    Step();
  }

  scenes::SandboxPlayer* player = nullptr;
};

TEST_F(SandboxTest, TheRoomIsBuiltWithEverythingThePlayerMeets) {
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), scenes::kSandboxBuildIndex);
  for (const char* name :
       {"Floor", "Wall North", "Wall South", "Wall East", "Wall West", "Table", "Platform",
        "Step 1", "Step 4", "Box 1", "Box 5", "Walker", "HUD", "Sun", "Music"})
    EXPECT_NE(GameObject::Find(name), nullptr) << name;
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::main()->transform()->IsChildOf(player->transform())) << "first person";
  EXPECT_TRUE(player->controller->isGrounded());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SandboxTest, TheCapsuleWalksByKeysAndByTheStickAndClimbsTheStairs) {
  Vector3 start = PlayerAt();
  Hold(KeyCode::D, 1.0);
  EXPECT_GT(PlayerAt().x - start.x, 2.f) << "strafed right";
  EXPECT_NEAR(PlayerAt().z, start.z, 0.05f);

  // The stick: a finger down in the lower-left quarter, dragged up.
  Vector3 before = PlayerAt();
  InputDevice::TouchBegin(2, {200, 200});
  Step();
  // Screen y grows upward, so going from 200 to 320 pushes the stick towards +1.
  InputDevice::TouchMove(2, {200, 320});
  Step();
  auto* stick = Joystick::Find("movement");
  ASSERT_NE(stick, nullptr);
  EXPECT_NEAR(stick->Vertical(), 1.f, 0.01f)
      << "a floating stick starts where the finger came down";
  // The finger stays down here, so the stick remains deflected for the whole half second.
  Advance(0.5);
  InputDevice::TouchEnd(2, {200, 320});
  Step();
  EXPECT_GT(PlayerAt().z - before.z, 0.8f) << "walked forward on the stick";

  // Put in front of the stairs, looking up them: walking on ends on the platform, 1 m up.
  player->transform()->SetPosition({-3.7f, 0.9f, 0.3f});
  Step();
  Hold(KeyCode::W, 3.0);
  Advance(0.5);
  // The expected height is 1.88, so 1.78 to 1.98 passes. The capsule was placed at 0.9, so one
  // that never climbed fails clearly.
  EXPECT_NEAR(PlayerAt().y, 1.f + 0.8f + 0.08f, 0.1f) << "standing on the platform";
  EXPECT_GT(PlayerAt().z, 2.6f);
}

TEST_F(SandboxTest, ADragOnTheRightHalfLooksAroundAndATapPicksUpAndThrows) {
  InputDevice::TouchBegin(1, {900, 360});
  Step();
  InputDevice::TouchMove(1, {1000, 360});
  Step();
  InputDevice::TouchEnd(1, {1000, 360});
  Step();
  // The finger moved from x = 900 to 1000, so the yaw is 100 pixels times the degrees per pixel.
  EXPECT_NEAR(player->yaw(), 100 * player->lookDegreesPerPixel, 0.01f);
  player->SetLook(0, 12);
  InputDevice::TouchBegin(1, {900, 360});
  Step();
  InputDevice::TouchMove(1, {900, 330});  // dragged down: the view tips down
  Step();
  InputDevice::TouchEnd(1, {900, 330});
  Step();
  EXPECT_GT(player->pitch(), 12.f);

  // Back to the start's view, then a tap on the red box's right side.
  player->SetLook(0, 12);
  Step();
  GameObject* box = GameObject::Find("Box 1");
  auto* body = box->GetComponent<Rigidbody>();
  Camera* cam = Camera::main();
  // With yaw 0 world +x is to the right on screen, so the offset moves the tap off the box's
  // centre to its right side. The check on x stops the test early if the box no longer lies where
  // a tap counts as a pick-up.
  Vector3 onBox = cam->WorldToScreenPoint(box->transform()->position() + Vector3(0.12f, 0, 0));
  ASSERT_GT(onBox.x, 640) << "on the right half";
  Tap({onBox.x, onBox.y});
  EXPECT_EQ(player->held(), body);
  // Kinematic while held, so forces do not move it; the throw must undo this or the box would
  // never fly or fall.
  EXPECT_TRUE(body->isKinematic());
  Advance(0.2);
  Vector3 eye = cam->transform()->position();
  EXPECT_NEAR(Vec3::Distance(box->transform()->position(), eye), 1.14f, 0.1f)
      << "held before the eye";

  Tap({1000, 400});  // anywhere on the right half throws it
  EXPECT_EQ(player->held(), nullptr);
  EXPECT_FALSE(body->isKinematic());
  Advance(1.0);
  EXPECT_GT(box->transform()->position().z - PlayerAt().z, 2.5f) << "flew along the view";
  EXPECT_LT(box->transform()->position().y, 0.3f) << "and came down";

  // A tap on the table top far away picks up nothing.
  Tap({1000, 700});
  EXPECT_EQ(player->held(), nullptr);
}

TEST_F(SandboxTest, TheAgentWalksUpTheStairsOntoThePlatformAndBack) {
  auto* walker = FindObjectOfType<scenes::SandboxWalker>();
  ASSERT_NE(walker, nullptr);
  float highest = 0;
  // At most 300 passes of 0.1 s, or 30 s of game time; the loop ends sooner at the second arrival.
  for (int i = 0; i < 30 * 10 && walker->arrivals() < 2; ++i) {
    Advance(0.1);
    // The walk ends back at its start, so only the height sampled on the way shows that it
    // climbed.
    highest = std::max(highest, walker->transform()->position().y);
  }
  EXPECT_GE(walker->arrivals(), 2) << "there and back";
  EXPECT_NEAR(highest, 1.f + 0.6f, 0.1f) << "stood on the platform";
  // The same 0.6 is added above the platform and above the first point: the walker's position lies
  // that far over the ground it stands on.
  EXPECT_LT(
      Vec3::Distance(walker->transform()->position(), walker->points[0] + Vector3(0, 0.6f, 0)),
      0.5f);
  EXPECT_EQ(walker->GetComponent<NavMeshAgent>()->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(SandboxTest, TheLanguageButtonCyclesTheTenLanguagesAndTheHudFollows) {
  auto* hud = FindObjectOfType<scenes::SandboxHud>();
  ASSERT_NE(hud, nullptr);
  LocalizationSettings& loc = LocalizationSettings::Get();
  Step(3);
  // A copy, because the selection changes with each press and the last check needs the original
  // locale.
  const Locale first = loc.SelectedLocale();
  EXPECT_EQ(first.code, "en");
  EXPECT_EQ(hud->line->text(), scenes::SandboxHud::kLineKey) << "the English text is the key";
  std::vector<std::string> lines;
  // Each pass presses first and reads afterwards, so the starting language is recorded last, when
  // the cycle returns to it.
  for (size_t i = 0; i < loc.AvailableLocales().size(); ++i) {
    ASSERT_TRUE(hud->languageButton->Press());
    Step(3);  // the table answers on a later frame
    const Locale& now = loc.SelectedLocale();
    SCOPED_TRACE(now.code);
    EXPECT_EQ(hud->languageLabel->text(), now.name);
    EXPECT_EQ(hud->line->fontFamily(), scenes::SandboxHud::FontFamilyFor(now.code));
    EXPECT_EQ(hud->line->text().find("[["), std::string::npos) << "no missing entry";
    lines.push_back(hud->line->text());
  }
  EXPECT_EQ(loc.SelectedLocale(), first) << "ten presses come round";
  // std::unique drops only neighbouring duplicates, hence the sort. Two languages sharing one line
  // would leave 9 instead of 10.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::unique(lines.begin(), lines.end()) - lines.begin(), 10)
      << "a different line in each";
  // Japanese and Simplified Chinese share code points that are drawn differently, so each needs
  // its own family.
  EXPECT_EQ(scenes::SandboxHud::FontFamilyFor("ja"), "NotoSansCJK-JP");
  EXPECT_EQ(scenes::SandboxHud::FontFamilyFor("zh-Hans"), "NotoSansCJK-SC");
  EXPECT_EQ(scenes::SandboxHud::FontFamilyFor("vi"), "NotoSans");
}

}  // namespace
}  // namespace hc::test
