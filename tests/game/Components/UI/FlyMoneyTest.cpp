// Flying fish and keys: how many icons fly, the zig-zag path, real-time landing under a pause,
// and icons reused from one flight to the next.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/ui/Ui.h"
#include "game/Components/UI/FlyMoney.h"

namespace hc::test {
namespace {

// Sends fish and a key across the screen with FlyMoney on a bare root, using one fish icon as the
// template and one key. Each flight gets a start, an end and a callback; the tests advance time
// and check when the callback runs and whether the icons are hidden again. The path of the wave is
// checked separately as a plain list of points, without a flight.
class FlyMoneyTest : public EngineTest {
 protected:
  FlyMoneyTest() {
    // The time scale is static and shared between tests, so each one starts unpaused.
    Time::timeScale = 1.f;
    RectTransform* root = RectTransform::Create("FlyMoney");
    fly = root->gameObject()->AddComponent<FlyMoney>();
    RectTransform* icon = RectTransform::Create("Fish", root);
    icon->gameObject()->AddComponent<Image>();
    icon->gameObject()->SetActive(false);
    fly->fishTemplate = icon;
    RectTransform* key = RectTransform::Create("Key", root);
    key->gameObject()->SetActive(false);
    fly->key = key;
  }
  FlyMoney* fly = nullptr;
};

TEST_F(FlyMoneyTest, OneIconPerFiveFishFromOneToFive) {
  struct Case {
    int fish, icons;
  };
  // Whole fives, held between 1 and 5: 4 fish give 0, raised to 1; 29 give 5; 100 give 20, cut to
  // 5.
  for (Case c : {Case{0, 1}, Case{4, 1}, Case{2, 1}, Case{10, 2}, Case{29, 5}, Case{100, 5}}) {
    EXPECT_EQ(FlyMoney::IconCount(c.fish), c.icons) << c.fish;
  }
  for (Case c : {Case{0, 1}, Case{4, 1}, Case{100, 5}}) {
    // The callback runs once per flight, not once per icon: 100 fish fly as five icons but land
    // once.
    int landed = 0;
    fly->FishFly(Vector3(100, 100, 0), Vector3(900, 600, 0), c.fish, [&] { ++landed; });
    EXPECT_EQ(fly->flyingIcons(), c.icons) << c.fish;
    Advance(2.0);
    EXPECT_EQ(landed, 1) << c.fish;
    EXPECT_EQ(fly->flyingIcons(), 0) << c.fish;
  }
  // The flights used 1, 1 and 5 icons, so the list holds the largest number and not the sum of 7.
  EXPECT_EQ(fly->fishList.size(), 5u);  // made as needed, then reused
}

TEST_F(FlyMoneyTest, FishLandOnRealTimeWhileTheGameIsPaused) {
  Time::timeScale = 0.f;
  int landed = 0;
  const Vector3 end(900, 600, 0);
  fly->FishFly(Vector3(100, 100, 0), end, 30, [&] { ++landed; });
  // The three stages add up to 1.9 s: nothing has landed at 1.8 s, all has at 1.95 s.
  Advance(1.8);
  EXPECT_EQ(landed, 0);  // 0.2 s gather, 1.5 s flight, 0.2 s burst
  Advance(0.15);
  EXPECT_EQ(landed, 1);
  for (auto& icon : fly->fishList) EXPECT_FALSE(icon->gameObject()->activeSelf());
  Time::timeScale = 1.f;
}

TEST_F(FlyMoneyTest, TheKeyRisesThenFliesToTheCounterOnRealTime) {
  Time::timeScale = 0.f;
  int landed = 0;
  fly->DoFlyKey(Vector3(100, 100, 0), Vector3(800, 700, 0), [&] { ++landed; });
  EXPECT_TRUE(fly->key->gameObject()->activeSelf());
  Advance(0.45);  // near the top of its 100 px rise
  // The start height of 100 plus the 100 px rise gives 200, with 10 px of slack as the key is
  // still moving.
  EXPECT_NEAR(fly->key->transform()->position().y, 200.f, 10.f);
  EXPECT_EQ(landed, 0);
  Advance(0.65);
  EXPECT_EQ(landed, 1);
  EXPECT_FALSE(fly->key->gameObject()->activeSelf());
  Time::timeScale = 1.f;
}

// Distance of p from the line a→b in the screen plane, signed by side.
float SideOf(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector2 d = Vector2(b - a), q = Vector2(p - a);
  // The cross product over the line's length is the distance; its sign tells the side.
  return (d.x * q.y - d.y * q.x) / std::hypot(d.x, d.y);
}

TEST_F(FlyMoneyTest, TheWaveZigZagsAcrossTheLineAtTheGivenHeight) {
  struct Case {
    Vector3 start, end;
    int waves;
  };
  for (Case c : {Case{{100, 100, 0}, {900, 600, 0}, 2}, Case{{800, 100, 0}, {200, 700, 0}, 1},
                 Case{{100, 300, 0}, {900, 300, 0}, 2}}) {  // level: the slope would be 1/0
    std::vector<Vector3> path = FlyMoney::WavePath(c.start, c.end, c.waves, true, 60.f);
    // Each wave adds two points to the start, so two waves make five.
    ASSERT_EQ(path.size(), static_cast<size_t>(2 * c.waves + 1));
    EXPECT_EQ(path.front(), c.start);
    EXPECT_EQ(path.back(), c.end);
    float previousSide = 0.f;
    // Odd indexes are the peaks, 60 px off the line.
    for (size_t i = 1; i + 1 < path.size(); i += 2) {
      ASSERT_TRUE(std::isfinite(path[i].x) && std::isfinite(path[i].y));
      float side = SideOf(c.start, c.end, path[i]);
      EXPECT_NEAR(std::fabs(side), 60.f, 0.01f) << i;
      // Zero means that no peak has been seen yet, so the first has nothing to be compared with.
      if (previousSide != 0.f) {
        EXPECT_LT(side * previousSide, 0.f) << "same side twice at " << i;
      }
      previousSide = side;
      EXPECT_EQ(path[i].z, 0.f);
    }
    // With two waves, point 2 is halfway: 100 + 800 * 2 / 4 = 500.
    EXPECT_NEAR(path[2].x, c.start.x + (c.end.x - c.start.x) * 2.f / (2 * c.waves), 1e-3f);
  }
}

}  // namespace
}  // namespace hc::test
