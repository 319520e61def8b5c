/*
 * Swaps the queue out under the lock and runs it after releasing it, so work may call Enqueue
 * without deadlocking, and other threads never wait for running work.
 */
#include "engine/platform/MainThreadDispatcher.h"

namespace hc {

MainThreadDispatcher& MainThreadDispatcher::Get() {
  return Engine::Get().System<MainThreadDispatcher>();
}

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
  if (!work) return;
  std::lock_guard<std::mutex> hold(lock_);
  queued_.push_back(std::move(work));
}

size_t MainThreadDispatcher::pendingCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return queued_.size();
}

void MainThreadDispatcher::BeginFrame() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    running_.swap(queued_);
  }
  for (auto& work : running_) work();
  running_.clear();
}

}  // namespace hc
