/*
 * Plays generated clips on a VideoPlayer and checks which frame shows at a given time. The clip
 * writes its frame number into the pixels, so the texture itself tells which frame was drawn. Each
 * test adds a player, advances the engine's time and reads the frame, texture and end events back.
 */
#include "EngineFixture.h"
#include "engine/render/VideoPlayer.h"

namespace hc::test {
namespace {

using VideoPlayerTest = EngineTest;

// A 1 s clip of 10 frames whose every pixel carries its frame number.
std::shared_ptr<const VideoClip> Counter() {
  // Has to come before Create, which looks the generator up by name and logs an error if there is
  // none.
  VideoClip::RegisterGenerator("FrameNumber",
                               [](const VideoClip&, int index, std::span<uint8_t> px) {
                                 for (size_t i = 0; i < px.size(); ++i)
                                   px[i] = static_cast<uint8_t>(index);
                               });
  return VideoClip::Create("demo", "FrameNumber", 4, 2, 10.f, 10);
}

TEST_F(VideoPlayerTest, ShowsTheFrameOfTheTimeAndStopsAtTheEnd) {
  GameObject* tv = GameObject::Create("TV");
  auto* player = tv->AddComponent<VideoPlayer>(Counter());
  int ends = 0;
  player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
  EXPECT_TRUE(player->isPlaying()) << "plays on awake";
  // 0.45 s at 10 frames a second is 4.5, so frame 4 shows. Aiming at the middle of a frame keeps
  // rounding from tipping the result.
  Advance(0.45);
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->frame(), 4);
  EXPECT_EQ(player->texture()->rgba.size(), 4u * 2u * 4u);
  EXPECT_EQ(player->texture()->rgba[0], 4);
  const uint64_t version = player->frameVersion();
  Advance(0.1);
  EXPECT_GT(player->frameVersion(), version);
  EXPECT_EQ(player->texture()->rgba[0], 5);
  Advance(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 9) << "a clip that does not loop keeps its last frame";
  // Reaching the end keeps the last picture; only Stop drops it.
  player->Stop();
  EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(VideoPlayerTest, LoopingClipRaisesLoopPointEachPassAndPlaysWhileGameIsPaused) {
  GameObject* popup = GameObject::Create("SpecialPopup");
  auto* player = popup->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->isLooping = true;
  player->SetClip(Counter());
  int ends = 0;
  player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
  Time::timeScale = 0.f;  // the popup pauses the game; the demo clip plays on
  player->Play();
  // Passes the end at 1 s and 2 s, which makes two events; the 0.55 s left over land on frame 5.
  Advance(2.55);
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 5);
}

TEST_F(VideoPlayerTest, UnknownGeneratorLogsAndPlaysBlack) {
  auto clip = VideoClip::Create("broken", "Plasma", 2, 2, 30.f, 30);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no generator named 'Plasma'"));
  GameObject* g = GameObject::Create("TV");
  auto* player = g->AddComponent<VideoPlayer>(clip);
  Step();
  ASSERT_NE(player->texture(), nullptr);
  // Black but opaque: the colour is 0 and the alpha 255.
  EXPECT_EQ(player->texture()->rgba[0], 0);
  EXPECT_EQ(player->texture()->rgba[3], 255);
}

}  // namespace
}  // namespace hc::test
