/*
 * Moves the paddle within a box from player input and turns a caught feather into an event. Update
 * does the steering and works only between StartAction and StopAction, while OnTriggerEnter
 * compares what entered with the feather that the linked ParrotMiniGame throws.
 */
#include "game/Components/Object/ParrotAttack/Cleaner.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Input.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"

namespace hc {

void Cleaner::Describe(Fields<Cleaner>& f) {
  f.Add("parrotMiniGame", &Cleaner::parrotMiniGame)
      .Add("OnHitParrot", &Cleaner::OnHitParrot)
      .Add("minY", &Cleaner::minY)
      .Add("maxY", &Cleaner::maxY)
      .Add("minZ", &Cleaner::minZ)
      .Add("maxZ", &Cleaner::maxZ)
      .Add("Speed", &Cleaner::Speed)
      .Method("StartAction", &Cleaner::StartAction)
      .Method("StopAction", &Cleaner::StopAction);
}

void Cleaner::Update() {
  if (!isPlaying) return;
  float horizontal = Input::GetAxis("Horizontal");
  float vertical = Input::GetAxis("Vertical");
  // The stick is read only when both keyboard axes are zero, so one pressed key overrides the
  // stick on both axes.
  if (horizontal == 0.f && vertical == 0.f)
    if (const Joystick* stick = Joystick::Find(kStickName)) {
      horizontal = stick->Horizontal();
      vertical = stick->Vertical();
    }
  if (horizontal == 0.f && vertical == 0.f) return;
  Vector3 p = transform()->localPosition();
  const float step = Speed * Time::deltaTime;
  // Not std::clamp: a box whose bounds the scene gave in the wrong order must not be undefined.
  p.y = std::min(std::max(p.y + vertical * step, minY), maxY);
  // With Speed 0.5 and a 0.02 s frame, full stick moves 0.01, so a depth of -0.195 pushed right
  // stops at -0.2.
  p.z = std::min(std::max(p.z - horizontal * step, minZ), maxZ);
  transform()->SetLocalPosition(p);
}

void Cleaner::OnTriggerEnter(Collider* other) {
  const ParrotMiniGame* parrot = parrotMiniGame.Get();
  Transform* feather = parrot ? parrot->feather.Get() : nullptr;
  if (!other || !feather || other->transform() != feather) return;
  // The flight has to end here: its completion raises OnHitPlayer, and one feather would then
  // count against both sides.
  Tween::Kill(feather);
  feather->gameObject()->SetActive(false);
  OnHitParrot.Invoke();
}

}  // namespace hc
