/*
 * Checks events, the random generator and the rotation maths through small cases with known
 * results. The event tests let every listener write to one shared list of numbers, so the list
 * shows who was called, in what order and with what argument. The random test reseeds the shared
 * generator to make its sequence repeatable, and the maths test compares within small tolerances.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineFixture.h"

namespace hc::test {
namespace {

struct Listener : MonoBehaviour {
  std::vector<int>* calls = nullptr;
  int id = 0;
  // Marks the call with the listener's id: id 2 hit with 5 records 205. Other records the negated
  // argument without an id.
  void Hit(int v) { calls->push_back(id * 100 + v); }
  void Other(int v) { calls->push_back(-v); }
};

class EventTest : public EngineTest {};

TEST_F(EventTest, ListenersRunInOrderAndAreRemovedByIdentity) {
  std::vector<int> calls;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  a->calls = b->calls = &calls;
  a->id = 1;
  b->id = 2;
  Event<int> e;
  e.Add(a, &Listener::Hit);
  e.Add(b, &Listener::Hit);
  e.Add(a, &Listener::Other);
  // A lambda has no target and method to be found by, so it is removed through the token.
  auto token = e.Add([&](int v) { calls.push_back(1000 + v); });
  e.Invoke(5);
  EXPECT_EQ(calls, (std::vector<int>{105, 205, -5, 1005}));

  calls.clear();
  // Target and method must both match: a's Other and b's Hit stay registered.
  EXPECT_TRUE(e.Remove(a, &Listener::Hit));
  EXPECT_FALSE(e.Remove(a, &Listener::Hit));  // removed already
  EXPECT_TRUE(e.Contains(a, &Listener::Other));
  EXPECT_TRUE(e.Remove(token));
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{201, -1}));

  // A destroyed target is skipped and dropped instead of being called.
  calls.clear();
  Destroy(b->gameObject());
  // Destroy takes effect during the frame, so the target is gone only after this step.
  Step();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{-2}));
  EXPECT_EQ(e.Count(), 1u);
  e.Clear();
  EXPECT_TRUE(e.Empty());
}

TEST_F(EventTest, AListenerRemovingAnotherDuringInvokeStopsItBeingCalled) {
  Event<> e;
  std::vector<int> calls;
  // Declared ahead of the first listener, which captures it by reference and reads the token
  // assigned further down.
  Event<>::Token second = 0;
  e.Add([&] {
    calls.push_back(1);
    e.Remove(second);
    e.Add([&] { calls.push_back(3); });  // added during the call: runs next time
  });
  second = e.Add([&] { calls.push_back(2); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(RandomTest, SeededSequencesRepeatAndRangesHoldTheirBounds) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);

  std::set<int> exclusive, inclusive;
  for (int i = 0; i < 2000; ++i) {
    // The integer Range leaves out its upper bound and RangeInclusive can return it. With 2000
    // draws from at most four values, each is practically certain to turn up.
    exclusive.insert(Random::Range(0, 3));
    inclusive.insert(Random::RangeInclusive(0, 3));
    float f = Random::Range(-2.f, 2.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 2.f);
    EXPECT_LE(Vec3::Magnitude(Random::insideUnitSphere()), 1.f + 1e-6f);
  }
  EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(inclusive, (std::set<int>{0, 1, 2, 3}));
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(MathTest, EulerAnglesRoundTripAndAnglesMeasure) {
  struct Case {
    Vector3 euler;
  };
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{30, 45, 0}, Vector3{10, 200, 5}, Vector3{300, 10, 20},
                    Vector3{0, 90, 90}}) {
    Vector3 back = Quat::EulerAngles(Quat::Euler(e));
    // The rotations are compared, not the angles, because different triples can describe the same
    // rotation: a pitch of 300 degrees equals one of -60.
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f)
        << e.x << "," << e.y << "," << e.z;
  }
  // Yaw turns forward towards right; pitch tips it down.
  Vector3 f = Quat::Euler(0, 90, 0) * Vec3::forward;
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  Vector3 down = Quat::Euler(90, 0, 0) * Vec3::forward;
  EXPECT_NEAR(down.y, -1.f, 1e-5f);

  EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::right), 90.f, 1e-4f);
  // Seen about the up axis, a turn towards the right counts as positive and one towards the left
  // as negative.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.f, 1e-4f);
  EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0, 120, 0)), 120.f, 1e-3f);
  Quaternion half = Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(Quat::Angle(half, Quat::Euler(0, 45, 0)), 0.f, 1e-3f);
  // The short way across the wrap at 360 is 20 degrees, where plain subtraction would give -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.f, 10.f), 20.f);
}

}  // namespace
}  // namespace hc::test
