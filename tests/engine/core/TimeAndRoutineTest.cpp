/*
 * Checks the engine's clocks and the coroutines that wait on them. A behaviour starts a Routine,
 * which runs at once up to its first co_await and is then resumed by later frames when its wait is
 * over; the returned Coroutine handle tells whether it is still going. Runner's routines note
 * their progress in the fixture's journal, so a test starts some, advances time and compares the
 * entries. Further tests cover which events end a routine, where in a frame each kind of wait
 * resumes, and how long a wait keeps its condition alive.
 */
#include <gtest/gtest.h>

#include "Probe.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;

// A behaviour whose routines write to a journal.
class Runner : public MonoBehaviour {
 public:
  // Must be set before any routine calls Note, which writes through it unchecked; MakeRunner does
  // so.
  Journal* journal = nullptr;
  void Note(const std::string& s) { journal->push_back(s); }

  // The label is taken by value because a coroutine keeps its own copy of such parameters. A
  // reference to the caller's temporary string would dangle once the routine has suspended.
  Routine Seconds(float s, std::string label) {
    co_await WaitForSeconds(s);
    Note(label);
  }
  Routine Realtime(float s, std::string label) {
    co_await WaitForSecondsRealtime(s);
    Note(label);
  }
  // Has no end of its own. It notes tick0 while being started and one more tick per frame, so the
  // journal's size tells how many frames it lived through.
  Routine Ticker() {
    for (int i = 0;; ++i) {
      Note("tick" + std::to_string(i));
      co_await WaitForNextFrame();
    }
  }
  Routine Child() {
    Note("child-begin");
    co_await WaitForSeconds(0.1f);
    Note("child-end");
  }
  // Awaiting Child runs it at once as part of this routine, and the parent goes on only when the
  // child has finished.
  Routine Parent() {
    Note("parent-begin");
    co_await Child();
    Note("parent-after-child");
    co_await WaitForNextFrame();
    Note("parent-end");
  }
};

class RoutineTest : public EngineTest {
 protected:
  Runner* MakeRunner(const char* name = "runner") {
    GameObject* g = GameObject::Create(name);
    auto* r = g->AddComponent<Runner>();
    r->journal = &journal;
    return r;
  }
};

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionAndNestedRoutinesResumeTheirParent) {
  Runner* r = MakeRunner();
  Coroutine c = r->StartCoroutine(r->Parent());
  EXPECT_THAT(journal, ElementsAre("parent-begin", "child-begin"));
  EXPECT_TRUE(c.IsRunning());
  // The child's wait ends here and the parent resumes in the same frame, without losing one in
  // between.
  Advance(0.1);
  EXPECT_THAT(journal,
              ElementsAre("parent-begin", "child-begin", "child-end", "parent-after-child"));
  Step();
  EXPECT_EQ(journal.back(), "parent-end");
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsAndFixedStepsButNotRealTime) {
  Runner* r = MakeRunner();
  struct Counter : MonoBehaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* counter = r->gameObject()->AddComponent<Counter>();
  r->StartCoroutine(r->Seconds(1.f, "game"));
  r->StartCoroutine(r->Realtime(1.f, "real"));
  Time::timeScale = 0.f;
  // Two real seconds pass, but game time stands still, so only the real-time wait ends and no
  // fixed step runs.
  Advance(2.0);
  EXPECT_THAT(journal, ElementsAre("real"));
  EXPECT_EQ(counter->fixed, 0);
  EXPECT_FLOAT_EQ(Time::time, 0.f);
  EXPECT_NEAR(Time::unscaledTime, 2.f, 1e-4f);

  Time::timeScale = 1.f;
  Advance(1.0);
  EXPECT_THAT(journal, ElementsAre("real", "game"));
  EXPECT_NEAR(counter->fixed, 50, 1);  // 1 s at the default 0.02 s step

  // Half speed: one second of game time takes two real seconds.
  Time::timeScale = 0.5f;
  r->StartCoroutine(r->Seconds(1.f, "slow"));
  // 1.9 real seconds at half speed are 0.95 s of game time, just short of the wait; 0.15 more
  // bring it to 1.025.
  Advance(1.9);
  EXPECT_EQ(journal.back(), "game");
  Advance(0.15);
  EXPECT_EQ(journal.back(), "slow");
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastItsTime) {
  Runner* r = MakeRunner();
  Time::targetFrameRate = 10;  // 0.1 s frames
  r->StartCoroutine(r->Seconds(0.25f, "done"));
  // These frames end at 0.1 and 0.2 s, before the 0.25 s asked for. The third ends at 0.3 s and
  // resumes the routine, so a wait can overrun by part of a frame.
  Step(2);
  EXPECT_TRUE(journal.empty());
  Step();
  EXPECT_THAT(journal, ElementsAre("done"));
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedOrTheComponentDestroyed) {
  Runner* a = MakeRunner("a");
  Coroutine ca = a->StartCoroutine(a->Ticker());
  Step(2);
  // Three entries from two frames: tick0 was noted by StartCoroutine itself.
  EXPECT_EQ(journal.size(), 3u);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(ca.IsRunning());
  a->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(journal.size(), 3u);  // reactivation does not bring it back

  // Disabling the behaviour alone keeps its routines going.
  journal.clear();
  Coroutine again = a->StartCoroutine(a->Ticker());
  a->SetEnabled(false);
  Step();
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_TRUE(again.IsRunning());

  Destroy(a);
  Step();
  EXPECT_FALSE(again.IsRunning());
  // Counted after the Step that carries out the deferred Destroy, so that whatever the routine
  // wrote in that frame is not mistaken for a later tick.
  size_t n = journal.size();
  Step(2);
  EXPECT_EQ(journal.size(), n);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
  Runner* r = MakeRunner();
  r->gameObject()->SetActive(false);
  Coroutine c = r->StartCoroutine(r->Ticker());
  // The refused start returns an empty handle, and not even the part before the first co_await
  // runs.
  EXPECT_FALSE(c);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, StopCoroutineAndStopAllEndOnlyTheirTargets) {
  Runner* r = MakeRunner();
  Runner* other = MakeRunner("other");
  Coroutine a = r->StartCoroutine(r->Ticker());
  Coroutine b = r->StartCoroutine(r->Seconds(5, "b"));
  Coroutine o = other->StartCoroutine(other->Seconds(5, "o"));
  r->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  r->StopCoroutine(o);  // not its own: refused
  EXPECT_TRUE(o.IsRunning());
  r->StopAllCoroutines();
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(o.IsRunning());
}

TEST_F(RoutineTest, EndingOneOwnersRoutinesLeavesEveryOtherOwnersRunning) {
  // Routines of one owner end in every order (by handle from the middle, on their own, by stop
  // all), while those of the owners around it go on.
  Runner* before = MakeRunner("before");
  Runner* r = MakeRunner("r");
  Runner* after = MakeRunner("after");
  Coroutine b = before->StartCoroutine(before->Seconds(9, "b"));
  Coroutine first = r->StartCoroutine(r->Seconds(9, "first"));
  Coroutine middle = r->StartCoroutine(r->Seconds(9, "middle"));
  r->StartCoroutine(r->Seconds(0.05f, "quick"));
  Coroutine last = r->StartCoroutine(r->Seconds(9, "last"));
  Coroutine a = after->StartCoroutine(after->Seconds(9, "a"));
  // Takes a routine out from between its siblings before "quick" ends by itself, so both removals
  // happen while "first" and "last" are still waiting.
  r->StopCoroutine(middle);
  Advance(0.1);
  EXPECT_THAT(journal, ElementsAre("quick"));
  EXPECT_TRUE(first.IsRunning());
  EXPECT_TRUE(last.IsRunning());
  r->StopAllCoroutines();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(last.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  EXPECT_TRUE(a.IsRunning());

  // Deactivating and destroying one owner ends its routines only.
  Coroutine again = r->StartCoroutine(r->Seconds(9, "again"));
  r->gameObject()->SetActive(false);
  EXPECT_FALSE(again.IsRunning());
  Destroy(before);
  Step();
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(a.IsRunning());
  Runner* newcomer = MakeRunner("newcomer");
  Coroutine n = newcomer->StartCoroutine(newcomer->Seconds(0.2f, "n"));
  newcomer->StopAllCoroutines();
  EXPECT_FALSE(n.IsRunning());
  // Long enough for every 9 s wait to have ended, since some time had passed already. Only "a" was
  // left running, so a stopped routine that came back would show in the journal.
  Advance(9);
  EXPECT_THAT(journal, ElementsAre("quick", "a"));
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndAwaitAnotherRoutine) {
  Runner* r = MakeRunner();
  Coroutine waited = r->StartCoroutine(r->Seconds(0.2f, "inner"));
  // The runner and the handle are passed as parameters, which the coroutine copies. Captures would
  // belong to the lambda object instead and be lost if it went away first.
  auto waiter = [](Runner* self, Coroutine c) -> Routine {
    co_await c;
    self->Note("after-inner");
    // The routine is still executing here, so it carries on to its next co_await; being stopped,
    // it is not resumed from there.
    self->StopAllCoroutines();
    co_await WaitForNextFrame();
    self->Note("never");
  };
  r->StartCoroutine(waiter(r, waited));
  Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("inner", "after-inner"));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerLaterFrame) {
  Runner* r = MakeRunner();
  bool open = true;
  int checks = 0;
  // The captures live in this lambda object and not in the routine, so it must stay a named local
  // that outlasts the routine started from it.
  auto body = [&](Runner* self) -> Routine {
    co_await WaitUntil([&] {
      ++checks;
      return !open;
    });
    self->Note("closed");
    co_await WaitWhile([&] { return !open; });
    self->Note("reopened");
  };
  r->StartCoroutine(body(r));
  // Starting the routine does not test the condition; the first check comes with the next frame,
  // then one per frame, giving 3 after three frames.
  EXPECT_EQ(checks, 0);
  Step(3);
  EXPECT_EQ(checks, 3);
  open = false;
  Step();
  EXPECT_THAT(journal, ElementsAre("closed"));
  open = true;
  Step();
  EXPECT_THAT(journal, ElementsAre("closed", "reopened"));
}

// One frame, every phase: fixed step, Update, routine resumptions, LateUpdate, end of frame.
TEST_F(RoutineTest, PhasesOfAFrameComeInOrder) {
  // Frames of 0.02 s match the default fixed step, so each frame has exactly one FixedUpdate in
  // the lists below.
  Time::targetFrameRate = 50;
  Journal& j = journal;
  GameObject* g = GameObject::Create("o");
  Probe* p = AddProbe(g, j, "p");
  auto* r = g->AddComponent<Runner>();
  r->journal = &j;
  auto everyPhase = [](Runner* self) -> Routine {
    co_await WaitForNextFrame();
    self->Note("routine.next");
    co_await WaitForEndOfFrame();
    self->Note("routine.endOfFrame");
    // This wait begins at the end of a frame, after its fixed step, so it resumes in the next
    // frame, behind the FixedUpdate hooks and ahead of Update.
    co_await WaitForFixedUpdate();
    self->Note("routine.fixed");
  };
  Step();  // Start and the first frame
  j.clear();
  r->StartCoroutine(everyPhase(r));
  Step();
  EXPECT_THAT(j, ElementsAre("p.FixedUpdate", "p.Update", "routine.next", "p.LateUpdate",
                             "routine.endOfFrame"));
  j.clear();
  Step();
  EXPECT_THAT(j, ElementsAre("p.FixedUpdate", "routine.fixed", "p.Update", "p.LateUpdate"));
  (void)p;
}

TEST_F(RoutineTest, ClocksAdvanceAsTheDriverSays) {
  Time::targetFrameRate = 20;
  Step(4);
  EXPECT_EQ(Time::frameCount, 4);
  // Four frames of 1/20 s make 0.2 s. The 5 s stall below then takes real time to 5.2 s.
  EXPECT_NEAR(Time::time, 0.2f, 1e-5f);
  EXPECT_NEAR(Time::deltaTime, 0.05f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 0.2f, 1e-5f);
  // A stall is capped at maximumDeltaTime for game time, but real time counts it whole.
  engine().Frame(5.0);
  EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 5.2f, 1e-4f);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// A wait's condition may own what it reads: its captures live exactly as long as the wait. (A
// lambda that owns its captures must be named before the co_await; WaitUntil refuses a temporary
// one at compile time.)
struct Owner : MonoBehaviour {
  // The routine holds its own share of the flag, and the lambda holds another, so the count shows
  // whether they are still alive.
  Routine Temporary(std::shared_ptr<int> flag) {
    auto raised = [flag] { return *flag > 0; };
    co_await WaitUntil(raised);
  }
  Routine Named(std::shared_ptr<int> flag) {
    // The same wait with the condition wrapped in a std::function, to check that this form keeps
    // and releases its captures alike.
    std::function<bool()> raised = [flag] { return *flag > 0; };
    co_await WaitUntil(raised);
  }
};

TEST_F(RoutineTest, AWaitsConditionKeepsItsCapturesForExactlyAsLongAsItWaits) {
  auto* o = GameObject::Create("o")->AddComponent<Owner>();
  auto a = std::make_shared<int>(0);
  auto b = std::make_shared<int>(0);
  Coroutine ca = o->StartCoroutine(o->Temporary(a));
  Coroutine cb = o->StartCoroutine(o->Named(b));
  Step(2);
  // More than one owner means the suspended routine still holds its share of the flag.
  EXPECT_GT(a.use_count(), 1);
  EXPECT_GT(b.use_count(), 1);
  *a = *b = 1;
  Step(2);
  EXPECT_FALSE(ca.IsRunning());
  EXPECT_FALSE(cb.IsRunning());
  // Only the test's own pointer is left. The finished routine has released its parameters and
  // condition even though the handles to it still exist.
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(b.use_count(), 1);
}

}  // namespace
}  // namespace hc::test
