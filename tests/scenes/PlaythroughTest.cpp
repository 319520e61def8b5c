// The "Game" scene played by a scripted player through the stick, the view and the action keys.
#include "AllowedDataFolder.h"
#include "CatDriver.h"
#include "EngineFixture.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/Player.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

class PlaythroughTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
    cat_ = FindObjectOfType<Player>();
    ASSERT_NE(cat_, nullptr);
    Step();
    driver_ = std::make_unique<CatDriver>(engine(), *cat_);
  }
  void TearDown() override { driver_.reset(); }

  Player* cat_ = nullptr;
  std::unique_ptr<CatDriver> driver_;
};

// The driver's own moves: from the cat corner up the stairs to the bedroom's chest and back down
// to the living room, where it picks up a book from the shelf and throws it across the room.
TEST_F(PlaythroughTest, TheDriverCrossesBothFloorsAndThrowsABook) {
  CatDriver& d = *driver_;
  LoadableObject* chest = CatDriver::Loadable("House/Bedroom/Interactables/Chest");
  ASSERT_NE(chest, nullptr);
  ASSERT_TRUE(d.Approach(*chest));
  EXPECT_GT(d.position().y, 2.7f);

  LoadableObject* book = CatDriver::Loadable("House/Living Room/Interactables/Book 03");
  ASSERT_NE(book, nullptr);
  const Vector3 shelf = book->transform()->position();
  ASSERT_TRUE(d.Approach(*book));
  EXPECT_LT(d.position().y, 0.3f);
  d.Grab();
  HoldObject* hold = cat_->holdObject.Get();
  ASSERT_TRUE(hold->Busy);
  EXPECT_EQ(hold->CurrentLoadableObject.Get(), book);
  ASSERT_TRUE(d.LookAt(d.viewPosition() + Vector3(1, 0.2f, 0) * 3.f, 3.f));
  d.Grab();
  EXPECT_FALSE(hold->Busy);
  d.Wait(2);
  EXPECT_GT(Vec3::Distance(shelf, book->transform()->position()), 1.f);
  EXPECT_FALSE(book->InUse);
}

}  // namespace
}  // namespace hc::test
