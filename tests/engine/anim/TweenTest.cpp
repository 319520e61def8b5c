/*
 * Checks easing curves, tweens and the curved path that a path tween follows. Tweens are created
 * through static functions, set up by chained calls and then moved on by the fixture's frames, so
 * each test creates, advances and compares. Callbacks write into local variables of the test,
 * which must live as long as the tween can still call them. Unless a test sets another ease, the
 * default OutQuad shapes the values between start and end.
 */
#include "EngineFixture.h"
#include "engine/anim/CatmullRomPath.h"
#include "engine/anim/Tween.h"

namespace hc::test {
namespace {

using TweenTest = EngineTest;

// Compares by the distance between the two points, not per axis; a distance equal to the tolerance
// still matches.
MATCHER_P2(Near3, expected, tolerance, "") { return Vec3::Distance(arg, expected) <= tolerance; }

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndKnowsItsName) {
  // Walks the enum by number, which relies on its values being consecutive from zero and
  // InOutBounce being the last. A curve added after it would not be tested until this bound is
  // moved.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f);
    EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
  }
  EXPECT_FALSE(Easing::FromName("outquad").has_value());
  EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

TEST_F(TweenTest, ValueAtKnownFractionsForTwoEasings) {
  struct Case {
    Ease ease;
    double at;  // seconds into a 1 s tween from 0 to 10
    float expected;
  };
  // Out-quad is 1 - (1 - t)^2: at a quarter that is 1 - 0.5625 = 0.4375, or 4.375 on the way from
  // 0 to 10. Out-back reaches about 1.064 at three quarters, hence a value above the end.
  const Case cases[] = {
      {Ease::Linear, 0.25, 2.5f},    {Ease::Linear, 0.5, 5.f},   {Ease::Linear, 1.0, 10.f},
      {Ease::OutQuad, 0.25, 4.375f}, {Ease::OutQuad, 0.5, 7.5f}, {Ease::OutQuad, 1.0, 10.f},
      {Ease::OutBack, 0.75, 10.64f},  // out-back overshoots before settling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.at));
    float value = -1.f;
    Tween t = Tween::Float(0.f, 10.f, 1.f, [&](float v) { value = v; }).SetEase(c.ease);
    Advance(c.at);
    EXPECT_NEAR(value, c.expected, 0.01f);
    // In the rows that stop before 1 s the tween is still running, and its setter refers to
    // `value`, which ends with this round of the loop.
    t.Kill();
  }
}

TEST_F(TweenTest, UnscaledTweenFinishesWhilePausedAndScaledOneStands) {
  GameObject* popup = GameObject::Create("Popup");
  GameObject* card = GameObject::Create("Card");
  int popupDone = 0, cardDone = 0;
  // SetUpdate(true) puts this tween on unscaled time; the card's tween below keeps the default,
  // which follows the time scale.
  Tween::Scale(popup->transform(), 2.f, 0.4f).SetUpdate(true).OnComplete([&] { ++popupDone; });
  Tween::Scale(card->transform(), 2.f, 0.4f).OnComplete([&] { ++cardDone; });
  Time::timeScale = 0.f;
  Advance(0.5);
  EXPECT_EQ(popupDone, 1);
  EXPECT_EQ(popup->transform()->localScale(), Vector3(2.f));
  EXPECT_EQ(cardDone, 0);
  EXPECT_EQ(card->transform()->localScale(), Vector3(1.f));
  Time::timeScale = 1.f;
  // The card has made no progress so far, so it needs its full 0.4 s now. The popup's count must
  // stay at one, since its tween is over.
  Advance(0.5);
  EXPECT_EQ(cardDone, 1);
  EXPECT_EQ(popupDone, 1);
}

TEST_F(TweenTest, KillingATargetsTweensWithOrWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "stop where it is");
    GameObject* mole = GameObject::Create("Mole");
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    Tween::MoveLocal(mole->transform(), Vector3(0, 2, 0), 1.f).OnComplete([&] { ++completed; });
    Tween::Scale(mole->transform(), 3.f, 1.f).OnComplete([&] { ++completed; });
    Tween::MoveLocal(other->transform(), Vector3(0, 2, 0), 1.f);
    Advance(0.5);
    const Vector3 midway = mole->transform()->localPosition();
    // Kill by target returns how many tweens it ended: the move and the scale. The tween on the
    // other object must survive.
    EXPECT_EQ(Tween::Kill(mole->transform(), complete), 2);
    EXPECT_EQ(Tween::TweensOf(mole->transform()), 0);
    EXPECT_EQ(Tween::TweensOf(other->transform()), 1);
    // Further frames show that nothing moves the target any more: it stays at the end values when
    // completed, or at the point where it was stopped.
    Advance(0.2);
    if (complete) {
      EXPECT_EQ(completed, 2);
      EXPECT_EQ(mole->transform()->localPosition(), Vector3(0, 2, 0));
      EXPECT_EQ(mole->transform()->localScale(), Vector3(3.f));
    } else {
      EXPECT_EQ(completed, 0);
      EXPECT_EQ(mole->transform()->localPosition(), midway);
    }
    Tween::KillAll();
    Destroy(mole);
    Destroy(other);
    // Gives both destroyed objects a frame to go away before the next round creates new ones.
    Step();
  }
}

TEST_F(TweenTest, KillingOneHandleLeavesTheOthers) {
  GameObject* g = GameObject::Create("Parrot");
  Tween move = Tween::Move(g->transform(), Vector3(5, 0, 0), 1.f);
  Tween turn = Tween::Rotate(g->transform(), Vector3(0, 90, 0), 1.f);
  Advance(0.25);
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(turn.IsActive());
  // Settings on a killed handle are ignored, yet the chain can still be written: each call has to
  // return something that takes the next.
  move.SetEase(Ease::Linear).OnComplete([] { FAIL() << "a killed handle took a callback"; });
  Advance(1.0);
  EXPECT_FALSE(turn.IsActive());
  EXPECT_LT(Quat::Angle(g->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweenTest, PathTweenPassesThroughItsPoints) {
  Time::targetFrameRate = 1000;  // fine steps, so the samples land close to every point
  GameObject* icon = GameObject::Create("FishIcon");
  icon->transform()->SetPosition(Vector3(0, 0, 0));
  const std::vector<Vector3> points{{1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}};
  std::vector<Vector3> seen;
  bool arrived = false;
  // Four spans of at least 2.24 units make about 9 units in 1.5 s. At 1000 frames a second that is
  // roughly 0.006 per frame, so some sample falls within 0.02 of each point; at 60 frames the gaps
  // would be near 0.1.
  Tween::Path(icon->transform(), points, 1.5f, 10)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(icon->transform()->position()); })
      .OnComplete([&] { arrived = true; });
  Advance(1.6);
  ASSERT_TRUE(arrived);
  EXPECT_EQ(icon->transform()->position(), points.back());
  for (const Vector3& p : points) {
    float nearest = 1e9f;
    for (const Vector3& s : seen) nearest = std::min(nearest, Vec3::Distance(s, p));
    EXPECT_LT(nearest, 0.02f) << p.x << "," << p.y;
  }
  // The curve is no polyline: between points it bends off the straight segment.
  CatmullRomPath path({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 10);
  for (size_t i = 0; i < path.points().size(); ++i)
    EXPECT_THAT(path.Evaluate(path.FractionAtPoint(i)), Near3(path.points()[i], 1e-5f));
  // With two spans of equal length, a quarter of the path is about the middle of the first span,
  // so it is compared with the middle of the straight line between the same two points.
  Vector3 quarter = path.Evaluate(0.25f);
  EXPECT_GT(Vec3::Distance(quarter, Vec3::Lerp({0, 0, 0}, {1, 2, 0}, 0.5f)), 0.01f);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsQuietly) {
  GameObject* feather = GameObject::Create("Feather");
  int updates = 0, completed = 0;
  Tween t = Tween::Move(feather->transform(), Vector3(0, 0, 10), 1.f)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completed; });
  float speed = 4.f;
  GameObject* agent = GameObject::Create("Agent");
  // This form reads its start value through the getter. It works on plain functions, so SetTarget
  // is what ties it to the agent's lifetime.
  Tween::Float([&] { return speed; }, [&](float v) { speed = v; }, 0.f, 1.f).SetTarget(agent);
  Advance(0.2);
  const int before = updates;
  Destroy(feather);
  Destroy(agent);
  Advance(1.0);
  EXPECT_EQ(updates, before + 1) << "only the frame of the Destroy call itself";
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t.IsActive());
  // Out-quad takes the speed from 4 to about 2.5 in the first 0.2 s and one frame. Had the tween
  // gone on for the full second, it would be 0.
  EXPECT_GT(speed, 1.f) << "the speed tween ran on after its target was destroyed";
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TweenTest, DelayAndLoops) {
  float value = 0.f;
  int completed = 0;
  Tween::Float(0.f, 1.f, 0.5f, [&](float v) { value = v; })
      .SetEase(Ease::Linear)
      .SetDelay(0.25f)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  // The whole run takes 0.25 s of delay and two loops of 0.5 s, 1.25 s together. The checks fall
  // at 0.2, 0.5, 1.0 and 1.3 s.
  Advance(0.2);
  EXPECT_EQ(value, 0.f) << "still in its delay";
  Advance(0.3);  // 0.25 s into the first loop
  EXPECT_NEAR(value, 0.5f, 0.02f);
  Advance(0.5);  // 0.25 s into the way back
  EXPECT_NEAR(value, 0.5f, 0.02f);
  EXPECT_EQ(completed, 0);
  Advance(0.3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value, 0.f) << "a yoyo with two loops ends where it began";
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromTheNext) {
  GameObject* g = GameObject::Create("Card");
  struct Starter : MonoBehaviour {
    std::function<void()> once;
    void Update() override {
      // The function is taken out before it is called, so it runs in a single frame although
      // Update is called in each.
      if (auto f = std::exchange(once, nullptr)) f();
    }
  };
  auto* starter = g->AddComponent<Starter>();
  int doneFrame = -1, startFrame = -1;
  starter->once = [&] {
    startFrame = Time::frameCount;
    Tween::Scale(g->transform(), 0.f, 0.5f).OnComplete([&] { doneFrame = Time::frameCount; });
  };
  Advance(1.0);
  // A tween that also counted the frame it was made in would finish after 29 frames.
  EXPECT_EQ(doneFrame - startFrame, 30);  // 0.5 s at 60 frames a second
}

}  // namespace
}  // namespace hc::test
