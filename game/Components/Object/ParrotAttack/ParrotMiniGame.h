#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// The parrot of the duel: it flies back and forth along its row of points and every 2 s of game
// time throws its one feather at the cat's side. A feather that arrives raises OnHitPlayer.
class ParrotMiniGame : public MiniGameObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ParrotMiniGame>& f);

  static constexpr float kLegSeconds = 1.f;       // from one point to the next
  static constexpr float kMaxPauseSeconds = .5f;  // a rest between legs, drawn from 0 to this
  static constexpr float kFirstAttackSeconds = .2f;
  static constexpr float kAttackEverySeconds = 2.f;
  static constexpr float kFeatherSeconds = 1.5f;  // the feather's flight to the target

  std::vector<Ref<Transform>> listPoint;  // at least two, in flight order
  Ref<Transform> feather;
  Ref<Transform> target;    // where the feather flies to
  Vector3 featherPos{0.f};  // the feather's local start position
  Event<> OnHitPlayer;
  int dir = -1;   // along the points: +1 or -1
  int index = 1;  // the point flown to last

  void StartAction() override;
  void StopAction() override;
  void UpdateAction() override {}
  void ResetAction() override {}
  void Move();
  void Attack();
  Routine IEWait(std::function<void()> callback, float time);

  // Whether the feather is on its way (shown and flying).
  bool FeatherFlying() const;

 private:
  Routine IEAttack();
  // The feather back at its start, hidden.
  void PutFeatherAway();

  Coroutine attack_;
  Coroutine pause_;
};

}  // namespace hc
