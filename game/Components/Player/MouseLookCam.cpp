/*
 * Accumulates yaw and pitch from touch drags or pointer axes and eases the camera towards them.
 * Both inputs end in OnDragFPP, which changes the angles; UpdateByTouch first sorts fingers into
 * look and non-look ones as they land. OnDragFPP raises isLooking, and a coroutine lowers it once
 * a touch ends with no look finger left down.
 */
#include "game/Components/Player/MouseLookCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/data/Fields.h"
#include "engine/ui/EventSystem.h"
#include "game/Components/GameManager.h"
#include "game/Utils/Prefs.h"

namespace hc {

void MouseLookCam::Describe(Fields<MouseLookCam>& f) {
  f.Add("camFPS", &MouseLookCam::camFPS)
      .Add("defaulSensitivityMultiple", &MouseLookCam::defaulSensitivityMultiple)
      .Add("sensitivityX", &MouseLookCam::sensitivityX)
      .Add("sensitivityY", &MouseLookCam::sensitivityY)
      .Add("minimumY", &MouseLookCam::minimumY)
      .Add("maximumY", &MouseLookCam::maximumY)
      .Add("rotationX", &MouseLookCam::rotationX)
      .Add("rotationY", &MouseLookCam::rotationY)
      .Add("rotationSpeed", &MouseLookCam::rotationSpeed);
}

void MouseLookCam::Start() { SetSentivity(); }

// The saved setting is read only here, so a later change needs another call. A saved 0.25 gives
// 1.0, and with the 0.15 multiplier a 10-pixel drag adds 1.5 degrees.
void MouseLookCam::SetSentivity() { sensitivity = Prefs::SAVE_SENSITIVITY() + 0.75f; }

void MouseLookCam::UpdateByTouch() {
  touchCount = Input::touchCount();
  const EventSystem* events = EventSystem::current();
  for (int i = 0; i < touchCount; ++i) {
    const Touch t = Input::GetTouch(i);
    const int id = t.fingerId;
    const Vector3 pos(t.position.x, t.position.y, 0.f);
    if (t.phase == TouchPhase::Began) {
      bool overUi = events && events->IsPointerOverGameObject(id);
      if (!overUi) overUi = t.position.x < static_cast<float>(Screen::width / 2);
      touchOverUI[id] = overUi;
      if (!overUi) {
        lastPos[id] = pos;
        if (std::find(touching.begin(), touching.end(), id) == touching.end())
          touching.push_back(id);
      }
    }
    // The choice made at touch-down holds for the whole touch, so a look finger may slide onto the
    // left half and keep turning the view. A finger with no recorded start is ignored.
    auto over = touchOverUI.find(id);
    const bool look = over != touchOverUI.end() && !over->second;
    if (t.phase == TouchPhase::Moved && look) {
      const Vector3& last = lastPos[id];
      const float s = sensitivity * defaulSensitivityMultiple;
      OnDragFPP(pos.x - last.x, s, pos.y - last.y, s);
      lastPos[id] = pos;
    }
    if (t.phase == TouchPhase::Stationary && look) lastPos[id] = pos;
    if (t.phase == TouchPhase::Ended) {
      touching.erase(std::remove(touching.begin(), touching.end(), id), touching.end());
      if (touching.empty()) StartCoroutine(IETurnLookingFalse());
    }
  }
}

void MouseLookCam::OnDragFPP(float inputX, float sensitiveX, float inputY, float sensitiveY) {
  rotationX += inputX * sensitiveX;
  // The stored pitch itself is clamped, so pushing past a limit builds up no excess: 55 + 10 stops
  // at 60, and a drag back of 5 shows at once.
  rotationY = Mathf::Clamp(rotationY + inputY * sensitiveY, minimumY, maximumY);
  if (Transform* cam = camFPS.Get()) {
    const Quaternion target = Quat::Euler(-rotationY, rotationX, 0.f);
    // Covers only part of the remaining angle: speed 5 at a 0.02 s frame gives a tenth. It runs
    // only on drag input, so the view can rest short of the target.
    cam->SetRotation(Quat::Slerp(cam->rotation(), target, rotationSpeed * Time::deltaTime));
  }
  if (std::fabs(inputX) > 0.05f || std::fabs(inputY) > 0.05f) isLooking = true;
}

void MouseLookCam::OnDrag() {
  OnDragFPP(Input::GetAxis("Mouse X"), sensitivityX, Input::GetAxis("Mouse Y"), sensitivityY);
}

void MouseLookCam::SetCamBeAttacked() {
  const GameManager* game = GameManager::InstanceIfExists();
  const GameObject* doduze = game ? game->doduze.Get() : nullptr;
  Transform* cam = camFPS.Get();
  if (!doduze || !cam) return;
  const Vector3 toHer = doduze->transform()->position() - cam->position();
  // A near-zero offset gives no direction to face, so the rotation is then left alone.
  if (Vec3::SqrMagnitude(toHer) > 1e-8f) cam->SetRotation(Quat::LookRotation(toHer, Vec3::up));
}

void MouseLookCam::ResetCam() {
  if (Transform* cam = camFPS.Get()) cam->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

Routine MouseLookCam::IETurnLookingFalse() {
  // Player::Update runs the hold step right after the touch step, so the flag must outlast the
  // release until the frame ends.
  co_await WaitForEndOfFrame();
  isLooking = false;
}

}  // namespace hc
