#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace hc {

// Where the stand-in SDKs park their answers: work due after some seconds of real time, run on the
// main thread at the start of a later frame (never the frame it was scheduled on), the way an SDK
// posts its callbacks back to the game. Real time, because an ad network keeps loading while the
// game is paused. Dies with the engine: answers still pending then are dropped.
class ServiceScheduler : public EngineSystem {
 public:
  static ServiceScheduler& Get();

  void After(double realSeconds, std::function<void()> work);
  size_t pendingCount() const { return pending_.size(); }

  void BeginFrame() override;

 private:
  struct Item {
    double due;
    int64_t frame;  // the frame it was scheduled on
    uint64_t order;
    std::function<void()> work;
  };
  std::vector<Item> pending_;
  uint64_t order_ = 0;
};

}  // namespace hc
