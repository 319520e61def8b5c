#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace hc {

// Timed input for demos, bug reports and tests: one event per line, "SECONDS EVENT ARGS…", where
// SECONDS count on the game's frame clock from the first frame, and '#' starts a comment.
// An event takes effect at the start of the first frame at or after its time. Positions are
// pixels from the window's bottom-left corner, or percentages of its size ("75% 50%").
//
//   0.5   key down W            key up W        (names as KeyCode: W, Space, UpArrow, Alpha1…)
//   1.0   touch down 1 75% 50%  touch move 1 80% 50%   touch up 1 80% 50%   (finger id, x, y)
//   2.0   click 50% 50%         finger 0 down and up (the up reaches the game a frame later)
//   2.5   drag 60% 50% 80% 50% 0.5   finger 0 from one point to the other over 0.5 s
//   3.0   pointer 10 20         the pointer moves without a press
//   3.5   axis Horizontal 1     axis Horizontal release
//   4.0   focus lost            focus gained
//   5.0   quit
//
// A line that cannot be read is reported with its number and left out; the rest still plays.
class InputScript {
 public:
  struct Position {
    float x = 0, y = 0;
    bool xPercent = false, yPercent = false;
    Vector2 Resolve(int width, int height) const;
  };
  struct Event {
    enum class Kind {
      KeyDown,
      KeyUp,
      TouchDown,
      TouchMove,
      TouchUp,
      Click,
      Drag,
      Pointer,
      Axis,
      AxisRelease,
      FocusLost,
      FocusGained,
      Quit
    };
    double time = 0;
    Kind kind = Kind::Quit;
    KeyCode key = KeyCode::None;
    int finger = 0;
    Position at, to;
    double duration = 0;  // drags
    std::string axis;
    float value = 0;
    int line = 0;
  };

  // Reads a script; null (with the reason in `error`) when the file cannot be opened.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
  // `source` names the text in error lines.
  static InputScript Parse(std::string_view text, std::string_view source);

  const std::vector<Event>& events() const { return events_; }
  bool finished() const { return next_ >= events_.size() && drags_.empty(); }

  // Delivers every event due by `now` (seconds on the frame clock) to the engine's input, for a
  // window of this size, and moves running drags on.
  void Play(double now, int width, int height);

 private:
  void Deliver(const Event& e, int width, int height);

  std::vector<Event> events_;
  size_t next_ = 0;
  struct RunningDrag {
    Event event;
    Vector2 last{0};
  };
  std::vector<RunningDrag> drags_;
};

}  // namespace hc
