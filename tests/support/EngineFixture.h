#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"

namespace hc::test {

// A shared list of what happened, in order; behaviours append to it.
using Journal = std::vector<std::string>;

// Boots a headless engine with a fixed seed and an empty in-memory preference store for each test;
// the log is captured so tests can read what the code reported.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine_(std::make_unique<Engine>()) {
    PlayerPrefs::SetStore(std::make_unique<MemoryPreferenceStore>());
  }
  ~EngineTest() override {
    engine_.reset();
    PlayerPrefs::SetStore(nullptr);
  }

  Engine& engine() { return *engine_; }
  void Advance(double seconds) { engine_->Advance(seconds); }
  void Step(int frames = 1) { engine_->Step(frames); }
  // Game time in frames until `done` holds, at most `limit` seconds; false when it never did.
  template <typename F>
  bool AdvanceUntil(F done, double limit) {
    for (double t = 0; t < limit; t += engine().frameInterval()) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  LogCapture log;
  // Outlives every object, so hooks that run at teardown can still write to it.
  Journal journal;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace hc::test
