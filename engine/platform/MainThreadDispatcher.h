#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace hc {

// Work handed to the main thread from any thread (SDK callbacks arrive on their own threads).
// Each frame, before any behaviour runs, the work queued until then runs in the order it was
// queued; work queued while that happens waits for the next frame.
class MainThreadDispatcher : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Dispatcher;
  // Call on the main thread (it may create the system); other threads keep the reference.
  static MainThreadDispatcher& Get();

  // Any thread.
  void Enqueue(std::function<void()> work);
  size_t pendingCount() const;

  void BeginFrame() override;

 private:
  mutable std::mutex lock_;
  std::vector<std::function<void()>> queued_;
  std::vector<std::function<void()>> running_;  // main thread only
};

}  // namespace hc
