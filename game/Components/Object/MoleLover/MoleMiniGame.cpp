/*
 * Runs a mole's cycle as a ring of callbacks: IEUp waits, Up rises, IEDown waits, Down sinks and
 * starts IEUp again. Just one wait or tween should be pending at a time, so a hit or a stop calls
 * Halt before it changes the pose.
 */
#include "game/Components/Object/MoleLover/MoleMiniGame.h"

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"

namespace hc {

void MoleMiniGame::StartAction() { StartCoroutine(IEUp()); }

void MoleMiniGame::StopAction() {
  // Halt comes first, or a running tween would lift the mole off lowerY again.
  Halt();
  ResetState();
}

void MoleMiniGame::Hit() {
  if (ParticleSystem* fx = effectHit.Get()) fx->Play();
  ForceDown();
}

void MoleMiniGame::ForceDown() {
  // Otherwise the pending IEDown would call Down a second time.
  Halt();
  Down();
}

void MoleMiniGame::Halt() {
  StopAllCoroutines();
  Tween::Kill(transform());
}

void MoleMiniGame::MoveTo(float y, std::function<void()> done) {
  Vector3 to = transform()->localPosition();
  to.y = y;
  Tween::MoveLocal(transform(), to, moveDuration).OnComplete(std::move(done));
}

void MoleMiniGame::Up() {
  MoveTo(higherY, [this] {
    canInteract = true;
    StartCoroutine(IEDown());
  });
}

void MoleMiniGame::Down() {
  // Cleared before the descent, so a second tap on a sinking mole doesn't count.
  canInteract = false;
  MoveTo(lowerY, [this] { StartCoroutine(IEUp()); });
}

Routine MoleMiniGame::IEUp() {
  co_await WaitForSeconds(Random::Range(minWait, maxWait));
  Up();
}

Routine MoleMiniGame::IEDown() {
  co_await WaitForSeconds(Random::Range(minWait, maxWait));
  Down();
}

void MoleMiniGame::ResetState() {
  Vector3 p = transform()->localPosition();
  p.y = lowerY;
  transform()->SetLocalPosition(p);
  canInteract = false;
}

void MoleMiniGame::Describe(Fields<MoleMiniGame>& f) {
  f.Add("lowerY", &MoleMiniGame::lowerY)
      .Add("higherY", &MoleMiniGame::higherY)
      .Add("effectHit", &MoleMiniGame::effectHit)
      .Add("minWait", &MoleMiniGame::minWait)
      .Add("maxWait", &MoleMiniGame::maxWait)
      .Add("moveDuration", &MoleMiniGame::moveDuration);
}

}  // namespace hc
