// The cat in the real house, played headless by keys and touches: it walks from its start to a
// vase, grabs it, throws it at a wall, and the vase is in pieces.
#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "ReturningPlayer.h"
#include "app/InputScript.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Core/ItemPool.h"
#include "game/Core/ItemPoolManager.h"
#include "game/GameComponents.h"
#include "game/Outline/OutlineEffect.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class CatInHouseTest : public EngineTest {
 protected:
  void SetUp() override {
    ReturningPlayer{}.Save();
    cat_ = EnterHouse();
    ASSERT_NE(cat_, nullptr);
    Step();
  }
  Player* cat_ = nullptr;
};

// The script the real window plays for the screenshot in docs/, played here on the same frame
// clock: the hall's vase is grabbed, thrown at the hall's south wall, and lies in pieces.
TEST_F(CatInHouseTest, WalksToTheVaseGrabsItAndBreaksItOnAWall) {
  LoadableObject* vase = nullptr;
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>())
    if (lo->gameObject()->name == "Vase 01" &&
        lo->transform()->parent()->parent()->gameObject()->name == "Hall")
      vase = lo;
  ASSERT_NE(vase, nullptr);
  const int pieces = vase->transform()->GetChild(0)->childCount();
  ASSERT_GE(pieces, 6);
  HoldObject* hold = cat_->GetComponent<HoldObject>();
  const Vector3 start = cat_->transform()->position();

  AllowedDataFolder fixtures(HOUSECAT_FIXTURES_DIR);
  std::string error;
  auto script = InputScript::Load(
      std::filesystem::path(HOUSECAT_FIXTURES_DIR) / "cat_breaks_vase.txt", error);
  ASSERT_TRUE(script) << error;
  double clock = 0;
  bool carried = false, outlinedWhileCarried = false;
  while (!script->finished()) {
    script->Play(clock, 1280, 720);
    Step();
    clock += engine().frameInterval();
    if (hold->CurrentLoadableObject.Get() == vase) {
      carried = true;
      outlinedWhileCarried = OutlineEffect::Instance()->outlines.Contains(vase->outline);
    }
  }
  EXPECT_GT(Vec3::Distance(start, cat_->transform()->position()), 2.5f);
  EXPECT_TRUE(carried);
  EXPECT_TRUE(outlinedWhileCarried);
  EXPECT_FALSE(hold->Busy);
  EXPECT_FALSE(vase->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "'Vase 01' broke into"));
  // It broke on the south wall (the hall's side at z 5.075), and every piece flies free.
  Transform* container = nullptr;
  int free = 0;
  for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
    if (Transform* parent = body->transform()->parent();
        parent && parent->gameObject()->name == "Pieces" && !parent->parent()) {
      container = parent;
      if (!body->isKinematic()) ++free;
      // Scattered over the floor and the bench, not shot to the ceiling.
      EXPECT_LT(body->transform()->position().y, 1.f);
    }
  ASSERT_NE(container, nullptr);
  EXPECT_LT(container->position().z, 5.4f);
  EXPECT_EQ(free, pieces);
}

// The cat's held cannon: shown when equipped, seven ducks from the house's pool out of its muzzle,
// put away 1.5 s after the shot.
TEST_F(CatInHouseTest, TheCannonFiresTheHousesDucks) {
  GameObject* cannon = cat_->cannonObject.Get();
  ASSERT_NE(cannon, nullptr);
  ASSERT_NE(cat_->duckPool.Get(), nullptr);
  EXPECT_FALSE(cannon->activeInHierarchy());
  cat_->EquipSpecialItem(SpecialType::Cannon, true);
  EXPECT_TRUE(cannon->activeInHierarchy());
  cat_->Attack();
  Advance(1.3);
  int flying = 0;
  for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
    if (body->gameObject()->GetComponent<ItemPool>() && Vec3::Magnitude(body->velocity()) > 0.5f)
      ++flying;
  EXPECT_EQ(flying, 7);
  Advance(0.3);
  EXPECT_FALSE(cannon->activeInHierarchy());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace hc::test
