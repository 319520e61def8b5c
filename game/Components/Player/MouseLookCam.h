#pragma once

#include <map>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// Turns the cat's first-person view by fingers dragged on the right half of the screen; the left
// half belongs to the movement stick and touches that come down on the HUD never turn it. It has
// no frame hook of its own: the cat calls UpdateByTouch each frame while under control.
class MouseLookCam : public MonoBehaviour {
 public:
  Ref<Transform> camFPS;  // the first-person view that is turned
  // A look drag moved the view since the last look touch ended; the carry reads it so that the
  // release of a look drag is not a tap that throws. Reset at the end of the release frame.
  bool isLooking = false;
  float sensitivity = 1.f;                  // the player's setting + 0.75, taken at start
  float defaulSensitivityMultiple = 0.15f;  // degrees per pixel at sensitivity 1
  float sensitivityX = 10.f;                // degrees per pointer-axis unit (OnDrag)
  float sensitivityY = 10.f;
  float minimumY = -60.f;  // pitch limits, degrees
  float maximumY = 60.f;
  float rotationX = 0.f;  // accumulated yaw, degrees, unbounded
  float rotationY = 0.f;  // accumulated pitch, degrees, within the limits
  // Per finger: whether the touch began over the HUD or on the left half (not a look touch).
  // Entries stay; a reused finger id overwrites its own when its next touch begins.
  std::map<int, bool> touchOverUI;
  std::vector<int> touching;  // look fingers still down, in the order they began
  int touchCount = 0;
  std::map<int, Vector3> lastPos;  // (x, y, 0) pixels
  float rotationSpeed = 5.f;       // per second, towards the target rotation

  static void Describe(Fields<MouseLookCam>& f);

  void Start() override;

  void UpdateByTouch();
  void UpdateCam() { UpdateByTouch(); }
  void OnDragFPP(float inputX, float sensitiveX, float inputY, float sensitiveY);
  // One drag step from the pointer axes "Mouse X" and "Mouse Y".
  void OnDrag();
  void SetSentivity();
  // Faces Doduze (the gameplay scene's); the accumulated angles stay.
  void SetCamBeAttacked();
  // Back to looking straight along the cat; the accumulated angles stay, so the next drag swings
  // the view back towards them.
  void ResetCam();
  Routine IETurnLookingFalse();
};

}  // namespace hc
