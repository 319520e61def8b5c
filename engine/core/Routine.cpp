/*
 * Passes control between nested coroutine frames and records what a suspended one is waiting for.
 * Awaiting a Routine links the child to its parent and jumps into it; when the child ends, its
 * final awaiter jumps back. Both steps move the shared state's leaf to the frame about to run, and
 * SuspendOn writes the wait condition into that same state. A per-owner index lets the routines of
 * one behaviour be stopped without searching the others.
 */
#include "engine/core/Routine.h"

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hc {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // A nested routine hands control straight back to the routine that awaited it.
  auto& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  // The outermost frame has nobody to return to, so control goes back to whoever resumed it.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine ended with an exception; it was stopped");
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = h_;
  return h_;
}

bool Coroutine::IsRunning() const {
  if (!id || !Engine::Exists()) return false;
  auto& st = Engine::Get().state();
  auto it = st.routineById.find(id);
  return it != st.routineById.end() && !it->second->done;
}

void Coroutine::await_suspend(Routine::Handle h) const noexcept {
  detail::SuspendOn(h, WaitKind::Routine, 0, {}, id);
}

// ---- the engine's per-owner index of routines ----

void Engine::State::AddToOwner(RoutineState* s) {
  std::vector<RoutineState*>& mine = routinesByOwner[s->ownerPtr];
  // Read before the push, so it is the index the new entry is about to get.
  s->ownerSlot = mine.size();
  mine.push_back(s);
}

void Engine::State::RemoveFromOwner(RoutineState* s) {
  auto it = routinesByOwner.find(s->ownerPtr);
  if (it == routinesByOwner.end()) return;
  std::vector<RoutineState*>& mine = it->second;
  if (s->ownerSlot >= mine.size() || mine[s->ownerSlot] != s) return;
  // The last one takes the leaving one's place.
  mine[s->ownerSlot] = mine.back();
  // With [A, B, C], removing A puts C in slot 0, so C's stored slot must become 0 or its own
  // removal would fail the check above. Removing the last entry just assigns it to itself.
  mine[s->ownerSlot]->ownerSlot = s->ownerSlot;
  mine.pop_back();
  if (mine.empty()) routinesByOwner.erase(it);
}

void Engine::State::StopRoutinesOf(const MonoBehaviour* owner) {
  auto it = routinesByOwner.find(owner);
  if (it == routinesByOwner.end()) return;
  // Stopping one finishes it, which takes it out of the list being walked: walk a copy.
  std::vector<RoutineState*> mine = it->second;
  for (RoutineState* r : mine) StopRoutine(r);
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> predicate,
               uint64_t other) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  auto& st = Engine::Get().state();
  s->leaf = h;
  s->kind = kind;
  s->frame = Time::frameCount;
  s->fixedStep = st.fixedStepCount;
  s->phaseStamp = st.phaseStamp;
  s->predicate = std::move(predicate);
  s->other = other;
  // The deadline is absolute: 2 seconds asked for at time 10 gives 12.
  if (kind == WaitKind::Seconds) s->until = st.time + amount;
  if (kind == WaitKind::Realtime) s->until = st.unscaledTime + amount;
}
}  // namespace detail

}  // namespace hc
