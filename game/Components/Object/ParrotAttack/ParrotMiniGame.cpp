#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"

namespace hc {

void ParrotMiniGame::Describe(Fields<ParrotMiniGame>& f) {
  f.Add("listPoint", &ParrotMiniGame::listPoint)
      .Add("feather", &ParrotMiniGame::feather)
      .Add("target", &ParrotMiniGame::target)
      .Add("featherPos", &ParrotMiniGame::featherPos)
      .Add("OnHitPlayer", &ParrotMiniGame::OnHitPlayer)
      .Add("dir", &ParrotMiniGame::dir)
      .Add("index", &ParrotMiniGame::index);
}

void ParrotMiniGame::StartAction() {
  Move();
  attack_ = StartCoroutine(IEAttack());
}

void ParrotMiniGame::StopAction() {
  Tween::Kill(transform());
  if (Transform* f = feather.Get()) Tween::Kill(f);
  StopCoroutine(attack_);
  // A rest that is still pending would start the next leg after the stop: it ends too.
  StopCoroutine(pause_);
  PutFeatherAway();
}

void ParrotMiniGame::Move() {
  const int last = static_cast<int>(listPoint.size()) - 1;
  HC_CHECK(last >= 1, "the parrot '", gameObject()->name, "' has ", last + 1,
           " flight points; it needs at least two");
  if (index <= 0 && dir == -1)
    dir = 1;
  else if (index >= last && dir == 1)
    dir = -1;
  // A saved index outside the row (points removed from the scene) comes back inside it.
  index = std::clamp(index + dir, 0, last);
  const Transform* point = listPoint[static_cast<size_t>(index)].Get();
  HC_CHECK(point, "flight point ", index, " of the parrot '", gameObject()->name, "' is not set");
  Tween::Move(transform(), point->position(), kLegSeconds).OnComplete([this] {
    if (!gameObject()->activeInHierarchy()) return;
    pause_ = StartCoroutine(IEWait([this] { Move(); }, Random::Range(0.f, kMaxPauseSeconds)));
  });
}

Routine ParrotMiniGame::IEWait(std::function<void()> callback, float time) {
  co_await WaitForSeconds(time);  // game time: the parrot rests longer under a popup
  if (callback) callback();
}

Routine ParrotMiniGame::IEAttack() {
  co_await WaitForSeconds(kFirstAttackSeconds);
  while (true) {
    Attack();
    co_await WaitForSeconds(kAttackEverySeconds);
  }
}

void ParrotMiniGame::Attack() {
  Transform* f = feather.Get();
  const Transform* to = target.Get();
  HC_CHECK(f && to, "the parrot '", gameObject()->name, "' has no feather or no target");
  Tween::Kill(f);
  f->SetLocalPosition(featherPos);
  f->gameObject()->SetActive(true);
  Tween::Move(f, to->position(), kFeatherSeconds).OnComplete([this] {
    // The feather has struck the cat: it is spent until the next throw.
    PutFeatherAway();
    OnHitPlayer.Invoke();
  });
}

bool ParrotMiniGame::FeatherFlying() const {
  const Transform* f = feather.Get();
  return f && f->gameObject()->activeSelf() && Tween::TweensOf(f) > 0;
}

void ParrotMiniGame::PutFeatherAway() {
  Transform* f = feather.Get();
  if (!f) return;
  f->SetLocalPosition(featherPos);
  f->gameObject()->SetActive(false);
}

}  // namespace hc
