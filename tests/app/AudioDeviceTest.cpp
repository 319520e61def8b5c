/*
 * Checks that opening audio with an unusable driver falls back to the dummy one, and that closing
 * the device detaches it from the audio system.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "app/AudioDevice.h"
#include "engine/audio/AudioSystem.h"

namespace hc::test {
namespace {

class AudioDeviceTest : public EngineTest {};

TEST_F(AudioDeviceTest, ADriverThatFailsGivesWayToSilenceWithOneInfoLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    auto device = AudioDevice::Open(AudioSystem::Get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_TRUE(AudioSystem::Get().hasOutput())
        << "the device pulls the mixer, not the frame clock";
    EXPECT_EQ(AudioSystem::Get().mixer().sampleRate(), device->sampleRate());
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dummy"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  }
  // The device was destroyed at the end of the block above, which must have released the output.
  EXPECT_FALSE(AudioSystem::Get().hasOutput());
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace hc::test
