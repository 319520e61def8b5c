/*
 * Stretches a panel over its parent, scales its body in whenever it is enabled, and closes it
 * through the HUD if one exists. The LeaveFor overloads change scene instead, by name or by build
 * index.
 */
#include "game/Components/UI/BasePanel.h"

#include "engine/anim/Tween.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

void BasePanel::Start() {
  if (RectTransform* rt = RectTransform::Of(*gameObject())) {
    rt->SetAnchors(Vector2(0.f), Vector2(1.f));
    rt->SetOffsetMin(Vector2(0.f));
    rt->SetOffsetMax(Vector2(0.f));
  }
  // Added in Start, which runs once, so reopening the panel does not stack handlers.
  if (Button* b = closeButton.Get()) b->onClick.Add(this, &BasePanel::OnCloseButtonClick);
}

void BasePanel::OnEnable() {
  Transform* body = main.Get();
  if (!body) return;
  // Reset first, because the last opening left the body at scaleTo and the tween would have
  // nothing to show.
  body->SetLocalScale(Vector3(kOpenFromScale));
  Tween::Scale(body, scaleTo, kOpenDuration).SetEase(tweenType).SetUpdate(true);
}

void BasePanel::OnCloseButtonClick() {
  SoundManager::Instance()->Click();
  // The home screen has no HUD: it opened the panel directly, and closing only hides it.
  if (UIManager* ui = UIManager::InstanceIfExists())
    ui->ToggleUI(type, false);
  else
    gameObject()->SetActive(false);
}

void BasePanel::LeaveFor(std::string_view scene) {
  // The time scale is global and outlasts the scene, so a paused value would carry into the next
  // one.
  Time::timeScale = 1.f;
  SceneManager::LoadScene(scene);
}

void BasePanel::LeaveFor(int buildIndex) {
  Time::timeScale = 1.f;
  SceneManager::LoadScene(buildIndex);
}

std::string BasePanel::tweenTypeName() const { return std::string(Easing::Name(tweenType)); }

void BasePanel::SetTweenTypeName(const std::string& name) {
  if (auto ease = Easing::FromName(name)) {
    tweenType = *ease;
    return;
  }
  Log::Error("BasePanel.tweenType: unknown easing '", name, "'; keeping ", tweenTypeName());
}

void BasePanel::Describe(Fields<BasePanel>& f) {
  // The easing goes through its name accessors, so an unknown name in a file keeps the current
  // easing.
  f.Add("main", &BasePanel::main)
      .Prop("tweenType", &BasePanel::tweenTypeName, &BasePanel::SetTweenTypeName)
      .Add("closeButton", &BasePanel::closeButton)
      .Add("type", &BasePanel::type)
      .Add("scaleTo", &BasePanel::scaleTo)
      .Method("OnCloseButtonClick", &BasePanel::OnCloseButtonClick);
}

}  // namespace hc
