/*
 * Checks InputScript in two halves: Parse, which turns text into events sorted by time and logs
 * bad lines, and Play, which passes events to the input as a clock reaches them. The test owns
 * that clock and moves it only after a frame has run. Running until a time therefore stops before
 * the frame at that time, and checks on an event go one frame further.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "app/InputScript.h"

namespace hc::test {
namespace {

// Frames of 1/60 s on a 1000 × 500 window, the script played before each one as the shell does.
class InputScriptTest : public EngineTest {
 protected:
  InputScriptTest() { Time::targetFrameRate = 60; }

  void Frames(InputScript& script, int n) {
    for (int i = 0; i < n; ++i) {
      // Play comes before Step, so an event due now is seen by this same frame.
      script.Play(clock, 1000, 500);
      Step();
      clock += 1.0 / 60.0;
    }
  }
  // Runs frames until the clock reaches `seconds`.
  void Until(InputScript& script, double seconds) {
    while (clock + 1e-9 < seconds) Frames(script, 1);
  }

  // Sums of 1/60 pick up rounding errors, so Until allows 1e-9: a clock a hair short of its goal
  // does not run an extra frame.
  double clock = 0;
};

TEST_F(InputScriptTest, ReadsEveryEventAndReportsBadLinesByNumber) {
  // Out of time order on purpose. The comment and the blank line count as lines, which puts the
  // five bad ones at 15 to 19.
  InputScript s = InputScript::Parse(
      "# a comment line\n"
      "2.0 key up W\n"
      "0.5 key down w    # names in any case\n"
      "1 touch down 3 10 20\n"
      "1 touch move 3 50% 50%\n"
      "1.5 click 25% 75%\n"
      "1.6 drag 10 10 110 10 0.5\n"
      "1.7 pointer 4 5\n"
      "1.8 axis Horizontal -0.5\n"
      "1.9 axis Horizontal release\n"
      "3 focus lost\n"
      "3.1 focus gained\n"
      "4 quit\n"
      "\n"
      "x key down W\n"
      "5 key down Banana\n"
      "5 touch down 1 10\n"
      "5 hop\n"
      "5 focus maybe\n",
      "demo.txt");
  using Kind = InputScript::Event::Kind;
  const std::vector<Kind> kinds = {Kind::KeyDown,   Kind::TouchDown,   Kind::TouchMove,
                                   Kind::Click,     Kind::Drag,        Kind::Pointer,
                                   Kind::Axis,      Kind::AxisRelease, Kind::KeyUp,
                                   Kind::FocusLost, Kind::FocusGained, Kind::Quit};
  ASSERT_EQ(s.events().size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(s.events()[i].kind, kinds[i]) << "event " << i;
  EXPECT_EQ(s.events()[0].key, KeyCode::W);
  EXPECT_EQ(s.events()[0].line, 3) << "sorted by time, keeping its line number";
  // Percentages are resolved against the window size: half of 1000 × 500.
  EXPECT_EQ(s.events()[2].at.Resolve(1000, 500), Vector2(500, 250));
  for (int line : {15, 16, 17, 18, 19})
    EXPECT_TRUE(log.Contains(LogLevel::Error, "demo.txt' line " + std::to_string(line))) << line;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no key is named 'Banana'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown event 'hop'"));
  // A bad line costs one error and is skipped; the good ones around it are kept.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);

  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST_F(InputScriptTest, EventsReachTheGameOnTheFrameOfTheirTime) {
  InputScript s = InputScript::Parse(
      "0.5 key down W\n"
      "1.0 key up W\n"
      "1.2 click 50% 50%\n"
      "1.5 drag 100 100 400 100 0.5\n"
      "2.5 axis Vertical 0.25\n"
      "2.8 focus lost\n"
      "3.0 quit\n",
      "timed");
  // The clock now stands at 0.5, but that frame has not been played.
  Until(s, 0.5);
  EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "not before its time";
  Frames(s, 1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  Until(s, 1.0 + 1.0 / 60);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));

  Until(s, 1.2 + 1.0 / 60);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 250));
  Frames(s, 1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the click's up, a frame later";

  // Half way through the drag the finger is half way along.
  Until(s, 1.75 + 1.0 / 60);
  ASSERT_EQ(Input::touchCount(), 1);
  // At 1.75 the drag is halfway from 100 to 400, so x is 250. It covers 300 pixels in 30 frames,
  // 10 a frame, and the tolerance of 12 allows one frame either way.
  EXPECT_NEAR(Input::GetTouch(0).position.x, 250, 12);
  // The drag ends at 2.0; the extra tenth gives its last touch time to leave the list.
  Until(s, 2.1);
  EXPECT_EQ(Input::touchCount(), 0) << "the drag has ended";

  Until(s, 2.5 + 1.0 / 60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.25f);
  Until(s, 2.8 + 1.0 / 60);
  EXPECT_FALSE(Application::isFocused);
  // Losing focus must not end the run.
  EXPECT_FALSE(engine().quitRequested());
  Until(s, 3.0 + 1.0 / 60);
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_TRUE(s.finished());
  // The flag is shared by the process and the script never gives focus back, so it is restored for
  // later tests.
  Application::isFocused = true;
}

}  // namespace
}  // namespace hc::test
