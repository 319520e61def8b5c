#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class ParticleSystem;
class Rigidbody;
class Thief;
struct Collision;

// The traps of the Zude Ruzev night.
enum class ZudeRuzevSpecialObjectType : int32_t { Bowlingball = 0, Cannon = 1, Xe = 2 };

template <>
struct EnumNames<ZudeRuzevSpecialObjectType> {
  static constexpr const char* name = "ZudeRuzevSpecialObjectType";
  static constexpr EnumEntry<ZudeRuzevSpecialObjectType> table[] = {
      {ZudeRuzevSpecialObjectType::Bowlingball, "Bowlingball"},
      {ZudeRuzevSpecialObjectType::Cannon, "Cannon"},
      {ZudeRuzevSpecialObjectType::Xe, "Xe"}};
};

// A trap of the night, beside the LoadableObject (kind SpecialObject) that lets the cat take it.
// Locked, it plays its attention effect until an ad unlocks it, for good. Laid on a burglar's trail
// and unlocked, it knocks a thief that walks into it down: the bowling ball throws it on its face
// and hops away; the toy car throws it on its back and carries it up to 3 m ahead, never past what
// stands in front. The cannon does nothing on contact: taking it hands the cat the cannon.
class ZudeRuzevSpecialObject : public MonoBehaviour {
 public:
  static constexpr float kFallSeconds = 6.f;  // a knocked-down thief's time on the floor
  static constexpr float kBallHop = 5.f;      // N·s up the ball takes on a strike
  static constexpr float kBallScatter = 1.f;  // N·s at most to either side, and ahead or back
  static constexpr float kCarryMax = 3.f;     // metres the car carries a thief at most
  static constexpr float kCarrySeconds = 1.f;

  Ref<Rigidbody> rigidBody;  // found on the object at first use
  Ref<ParticleSystem> effect;
  ZudeRuzevSpecialObjectType type = ZudeRuzevSpecialObjectType::Bowlingball;

  static void Describe(Fields<ZudeRuzevSpecialObject>& f);

  bool IsOwnedByWatchAds() const { return owned_; }
  // Unlocking stops the attention effect; a trap never locks again.
  void IsOwnedByWatchAds(bool value);

  // A locked trap shows its effect whenever it is in the house.
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;

  // The car's room ahead: metres from its position along its forward axis to the first solid thing
  // (not a trigger, not `carried`), or kCarryMax when nothing stands there.
  float FreeDistanceAhead(const Thief* carried) const;
  // True while the car carries a thief.
  bool carrying() const { return carrying_; }

 private:
  Rigidbody* Body();
  void StrikeWithBall(Thief& thief);
  void CarryAway(Thief& thief);

  bool owned_ = false;
  bool carrying_ = false;
};

}  // namespace hc
