#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace hc {

struct RoutineState;

// The return type of a routine: a C++20 coroutine that waits on game time, real time, the end of
// the frame, the next physics step, a condition or another routine. A routine does nothing until it
// is started with MonoBehaviour::StartCoroutine or awaited from a running routine.
//
//   Routine Doduze::IEWait(float time, std::function<void()> callback) {
//     co_await WaitForSeconds(time);
//     callback();
//   }
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;         // the started routine this frame runs in
    std::coroutine_handle<> continuation;  // the frame awaiting this one, when nested

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it nested: the awaiting routine resumes when it has finished.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// A started routine, as StartCoroutine returns it. Can be stopped, tested and awaited (the awaiting
// routine resumes once this one has ended, however it ended).
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool IsRunning() const;
  friend bool operator==(const Coroutine&, const Coroutine&) = default;

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// What a suspended routine is waiting for.
enum class WaitKind {
  None,
  NextFrame,
  Seconds,
  Realtime,
  EndOfFrame,
  FixedUpdate,
  Until,
  While,
  Routine
};

namespace detail {
// g++ 12 destroys an aggregate temporary of a co_await expression twice, lambda closures
// included: `co_await WaitUntil([p] { ... })` with a captured shared_ptr or string frees it early.
// A condition must therefore capture only trivially destructible things (references, pointers,
// numbers), or be named before the co_await (a named lambda or std::function). This check turns
// the crash into a compile error; the same rule holds for lambdas passed to a routine inside a
// co_await.
template <typename F>
constexpr bool SafeCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

void SuspendOn(Routine::Handle h, WaitKind kind, double amount = 0.0,
               std::function<bool()> predicate = {}, uint64_t other = 0);
}  // namespace detail

// Resumes after `seconds` of game time, on the first frame at or past that time; stands still while
// the time scale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

// Resumes after `seconds` of unscaled time: goes on while the game is paused.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Realtime, seconds); }
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes after the next physics step (and its contact callbacks).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FixedUpdate); }
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate is true (checked once a frame).
struct WaitUntil {
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
    static_assert(
        detail::SafeCondition<F>,
        "capture by reference, or name the lambda before co_await (see detail::SafeCondition)");
  }
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, WaitKind::Until, 0, predicate);
  }
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate is false.
struct WaitWhile {
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
  explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {
    static_assert(
        detail::SafeCondition<F>,
        "capture by reference, or name the lambda before co_await (see detail::SafeCondition)");
  }
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, WaitKind::While, 0, predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace hc
