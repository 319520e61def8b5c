#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Easing.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/Components/UI/UIType.h"

namespace hc {

// The base of every gameplay popup: it fills its parent, plays its open animation on unscaled
// time (popups open while the game stands at time scale 0) and closes through UIManager.
class BasePanel : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<BasePanel>& f);
  Ref<Transform> main;  // the panel's body, which grows in
  Ease tweenType = Ease::OutBack;
  Ref<Button> closeButton;
  UIType type = UIType::Reward;
  Vector3 scaleTo{1.f, 1.f, 1.f};

  // Seconds the body takes to grow from 0.4 to scaleTo.
  static constexpr float kOpenDuration = 0.4f;
  static constexpr float kOpenFromScale = 0.4f;

  virtual void OnCloseButtonClick();

  std::string tweenTypeName() const;
  void SetTweenTypeName(const std::string& name);

 protected:
  // Leaves the gameplay scene from a popup: the game runs at normal speed again first, so the
  // scene that loads does not start frozen at the popup's time scale.
  static void LeaveFor(std::string_view scene);
  static void LeaveFor(int buildIndex);

  void Start() override;
  void OnEnable() override;
};

}  // namespace hc
