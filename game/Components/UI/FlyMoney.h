#pragma once

#include <functional>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace hc {

// Flying currency: fish icons that zig-zag from a point of the screen to the fish counter, and
// the key icon. Everything here runs on real time, so the flights play while the game is paused;
// the counters change only in the action called when the icons have landed.
class FlyMoney : public MonoBehaviour, public AnimationEventTableReceiver<FlyMoney> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<FlyMoney>& f);
  Ref<RectTransform> fishTemplate;  // one fish icon, kept hidden
  Ref<RectTransform> key;           // the single key icon
  Ref<ParticleSystem> fishEffect;   // the burst at the landing point (drawn in the canvas)
  std::vector<Ref<RectTransform>> fishList;
  std::function<void()> animEndAction;

  // Distances are in canvas units of the reference layout; timings in real seconds.
  static constexpr int kFishPerIcon = 5;
  static constexpr int kMaxIcons = 5;
  static constexpr float kGatherOffset = -100.f;  // icons first jump left
  static constexpr float kGatherDuration = 0.2f;
  static constexpr float kFlightDuration = 1.5f;
  static constexpr float kFlightStagger = 0.05f;  // each later icon arrives a little sooner
  static constexpr float kWaveHeightMin = 50.f, kWaveHeightMax = 100.f;
  static constexpr int kPathResolution = 10;
  static constexpr float kLandingPause = 0.2f;
  static constexpr float kKeyRise = 100.f;
  static constexpr float kKeyStepDuration = 0.5f;

  // How many icons carry `fishCount` fish: one per five, at least one, at most five.
  static int IconCount(int fishCount);
  // The zig-zag through 2n + 1 points from start to end, alternating sides at distance `height`
  // (when `up` is set the first bend goes to the +x side).
  static std::vector<Vector3> WavePath(const Vector3& start, const Vector3& end, int waves, bool up,
                                       float height);

  void DoFlyFish(const Vector3& start, const Vector3& end, int fishCount,
                 std::function<void()> action, bool isEnd = false);
  void DoFlyFish(Transform* start, Transform* end, int fishCount, std::function<void()> action,
                 bool isEnd = false);
  void FishFly(const Vector3& start, const Vector3& end, int fishCount,
               std::function<void()> action);
  void DoFlyKey(const Vector3& start, const Vector3& end, std::function<void()> action);
  void OnAnimEnd();

  // Icons in the air right now.
  int flyingIcons() const;

  // The names its clips call.
  static const AnimationEventTable<FlyMoney>& AnimationEvents();

 private:
  Routine IEFishFly(Vector3 start, Vector3 end, int fishCount, std::function<void()> action);
  RectTransform* TakeIcon(const Vector3& start);
  // Canvas units to world units (screen pixels) for the design's distances.
  float Unit() const;
};

}  // namespace hc
