/*
 * Reads a text of timed input lines into a list of events sorted by time, then feeds them to the
 * engine's input as the clock advances. Load fetches the text and Parse cuts it into lines and
 * words, logging and dropping the lines that ParseLine rejects. Play then runs with a clock that
 * should not go back, because `next_` just moves forward through the list. A drag outlives its
 * event: it waits in `drags_` and is moved on by later calls. Positions stay as written until they
 * are delivered, so percentages follow the window size of that moment.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/KeyNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace hc {
namespace {

// Leftover characters fail, so "1.5s" is no number. from_chars also accepts "inf" and "nan", which
// isfinite turns away.
template <typename T>
bool ParseFloat(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// "75%" gives 75 with `percent` set, while a lone "%" leaves empty text and fails. There is no
// range check, so points outside the window can be written.
bool ParseCoordinate(std::string_view text, float& value, bool& percent) {
  percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  return ParseFloat(text, value);
}

// The words are views into the script's text and live no longer than it does; ParseLine copies
// what an event keeps. A carriage return counts as space, so Windows line ends do no harm.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing spaces bring the loop here with nothing collected, and the test keeps an empty word
    // out.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Reads one line into `e`; an error text when it cannot.
std::string ParseLine(const std::vector<std::string_view>& w, InputScript::Event& e) {
  using Kind = InputScript::Event::Kind;
  // Times stay doubles: 1.2 as a float would fall after the frame at 1.2 s.
  double time = 0;
  // w[0] exists because Parse skips lines without words.
  if (!ParseFloat(w[0], time) || time < 0)
    return "'" + std::string(w[0]) + "' is not a time in seconds";
  e.time = time;
  if (w.size() < 2) return "a time needs an event after it";
  const std::string_view what = w[1];
  // `n` counts the time and the event word too: "0.5 key down W" is 4. An extra word at the end is
  // therefore an error as well.
  auto need = [&](size_t n, const char* form) -> std::string {
    return w.size() == n ? std::string()
                         : std::string("'") + std::string(what) + "' is written " + form;
  };
  // Reads w[i] and w[i + 1] unchecked, so `need` has to pass first.
  auto position = [&](size_t i, InputScript::Position& p) {
    return ParseCoordinate(w[i], p.x, p.xPercent) && ParseCoordinate(w[i + 1], p.y, p.yPercent);
  };
  if (what == "key") {
    if (auto err = need(4, "'key down NAME' or 'key up NAME'"); !err.empty()) return err;
    auto key = KeyFromName(w[3]);
    if (!key) return "no key is named '" + std::string(w[3]) + "'";
    e.key = *key;
    if (w[2] == "down")
      e.kind = Kind::KeyDown;
    else if (w[2] == "up")
      e.kind = Kind::KeyUp;
    else
      return "'key' takes 'down' or 'up', not '" + std::string(w[2]) + "'";
    return {};
  }
  if (what == "touch") {
    if (auto err = need(6, "'touch down|move|up FINGER X Y'"); !err.empty()) return err;
    if (w[2] == "down")
      e.kind = Kind::TouchDown;
    else if (w[2] == "move")
      e.kind = Kind::TouchMove;
    else if (w[2] == "up")
      e.kind = Kind::TouchUp;
    else
      return "'touch' takes 'down', 'move' or 'up', not '" + std::string(w[2]) + "'";
    auto [ptr, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), e.finger);
    if (ec != std::errc() || ptr != w[3].data() + w[3].size() || e.finger < 0)
      return "'" + std::string(w[3]) + "' is not a finger id";
    if (!position(4, e.at))
      return "'" + std::string(w[4]) + " " + std::string(w[5]) + "' is not a position";
    return {};
  }
  if (what == "click" || what == "pointer") {
    if (auto err = need(4, "with a position X Y"); !err.empty()) return err;
    e.kind = what == "click" ? Kind::Click : Kind::Pointer;
    if (!position(2, e.at))
      return "'" + std::string(w[2]) + " " + std::string(w[3]) + "' is not a position";
    return {};
  }
  if (what == "drag") {
    if (auto err = need(7, "'drag X1 Y1 X2 Y2 SECONDS'"); !err.empty()) return err;
    e.kind = Kind::Drag;
    double d = 0;
    if (!position(2, e.at) || !position(4, e.to)) return "a drag needs two positions";
    // Zero is allowed; Play then finishes the drag on the call after the one that starts it.
    if (!ParseFloat(w[6], d) || d < 0)
      return "'" + std::string(w[6]) + "' is not a duration in seconds";
    e.duration = d;
    return {};
  }
  if (what == "axis") {
    if (auto err = need(4, "'axis NAME VALUE' or 'axis NAME release'"); !err.empty()) return err;
    e.axis = std::string(w[2]);
    // The word is looked for before the number is parsed, which would reject it.
    if (w[3] == "release") {
      e.kind = Kind::AxisRelease;
      return {};
    }
    e.kind = Kind::Axis;
    if (!ParseFloat(w[3], e.value)) return "'" + std::string(w[3]) + "' is not an axis value";
    return {};
  }
  if (what == "focus") {
    if (auto err = need(3, "'focus lost' or 'focus gained'"); !err.empty()) return err;
    if (w[2] == "lost")
      e.kind = Kind::FocusLost;
    else if (w[2] == "gained")
      e.kind = Kind::FocusGained;
    else
      return "'focus' takes 'lost' or 'gained', not '" + std::string(w[2]) + "'";
    return {};
  }
  if (what == "quit") {
    if (auto err = need(2, "alone"); !err.empty()) return err;
    e.kind = Kind::Quit;
    return {};
  }
  return "unknown event '" + std::string(what) + "'";
}

}  // namespace

// The two sides are resolved apart, so "75% 20" in a window 1280 wide means x 960 and y 20.
Vector2 InputScript::Position::Resolve(int width, int height) const {
  return {xPercent ? x * 0.01f * static_cast<float>(width) : x,
          yPercent ? y * 0.01f * static_cast<float>(height) : y};
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string& error) {
  DataReader r = DataReader::ForFile(file);
  std::optional<std::string> text = r.ReadFile(file);
  // Counts on the reader having noted at least one problem when it returns no text.
  if (!text) {
    error = "input script: " + r.problems().front();
    return std::nullopt;
  }
  return Parse(*text, r.source());
}

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
  InputScript script;
  int lineNumber = 0;
  size_t pos = 0;
  // With `<=` the last line is read even without a newline, and an empty text takes one harmless
  // pass. `pos` ends at size + 1, which stops the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // file.
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = Words(line);
    if (words.empty()) continue;
    Event e;
    e.line = lineNumber;
    // On an error `e` may be half filled, but it is dropped with the line.
    std::string error = ParseLine(words, e);
    if (!error.empty()) {
      Log::Error("input script '", source, "' line ", lineNumber, ": ", error,
                 "; the line is left out");
      continue;
    }
    script.events_.push_back(std::move(e));
  }
  // Lines may come in any order; equal times keep the order they were written in.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return script;
}

void InputScript::Deliver(const Event& e, int width, int height) {
  using Kind = Event::Kind;
  Vector2 at = e.at.Resolve(width, height);
  switch (e.kind) {
    case Kind::KeyDown:
      InputDevice::PressKey(e.key);
      break;
    case Kind::KeyUp:
      InputDevice::ReleaseKey(e.key);
      break;
    case Kind::TouchDown:
      InputDevice::TouchBegin(e.finger, at);
      break;
    case Kind::TouchMove:
      InputDevice::TouchMove(e.finger, at);
      break;
    case Kind::TouchUp:
      InputDevice::TouchEnd(e.finger, at);
      break;
    // Uses finger 0, as a drag does, so a click during a running drag acts on the same finger.
    case Kind::Click:
      InputDevice::MovePointer(at);
      InputDevice::TouchBegin(0, at);
      InputDevice::TouchEnd(0, at);
      break;
    case Kind::Drag:
      InputDevice::TouchBegin(0, at);
      // Running drags were already moved in this Play call, so the first move of this one comes
      // with the next call.
      drags_.push_back({e, at});
      break;
    case Kind::Pointer:
      InputDevice::MovePointer(at);
      break;
    case Kind::Axis:
      InputDevice::SetAxis(e.axis, e.value);
      break;
    case Kind::AxisRelease:
      InputDevice::ClearAxis(e.axis);
      break;
    case Kind::FocusLost:
    case Kind::FocusGained:
      // Without an engine the event is used up with no effect.
      if (Engine::Exists()) Engine::Get().SetFocus(e.kind == Kind::FocusGained);
      break;
    case Kind::Quit:
      Application::Quit();
      break;
  }
}

void InputScript::Play(double now, int width, int height) {
  // Drags already running move first, so one that starts this frame begins where it was put.
  for (auto it = drags_.begin(); it != drags_.end();) {
    const Event& e = it->event;
    // Resolved again on each call, so a resize in mid-drag shifts both ends.
    Vector2 from = e.at.Resolve(width, height), to = e.to.Resolve(width, height);
    // Measured from the written time, not from the frame that started the drag, so a late start
    // does not delay the end. A drag at 2.5 lasting 0.5 s has t = 0.2 at 2.6: from 60% to 80% it
    // stands at 64%.
    double t = e.duration > 0 ? (now - e.time) / e.duration : 1.0;
    if (t >= 1.0) {
      // Frames seldom land exactly on the end, so the finger is put on the target before it lifts.
      InputDevice::TouchMove(0, to);
      InputDevice::TouchEnd(0, to);
      // `e` refers into the erased element and must not be used after this.
      it = drags_.erase(it);
      continue;
    }
    // The clamp holds the point at the start if `now` is still short of the written time, which
    // the tolerance below permits.
    Vector2 p = glm::mix(from, to, static_cast<float>(std::max(t, 0.0)));
    if (p != it->last) InputDevice::TouchMove(0, p);
    it->last = p;
    ++it;
  }
  // The small tolerance lets an event at 1.2 s play on a frame whose summed clock falls a rounding
  // error short. After a long frame, all overdue events go out in one call, in order.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9)
    Deliver(events_[next_++], width, height);
}

}  // namespace hc
