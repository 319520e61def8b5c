/*
 * Drives one quest line on screen. SetContent stores the raw text and hides the tick, SetProcess
 * fills in the target count and writes the label, and Complete shows the tick and starts the
 * coroutine that shrinks the line and then hides it. SetProcess works on the stored text, so
 * SetContent has to come first for each new quest.
 */
#include "game/Components/UI/UISideQuest.h"

#include "engine/anim/Tween.h"
#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/UI/QuestText.h"

namespace hc {

void UISideQuest::SetContent(const std::string& text) {
  content = text;
  if (GameObject* tick = sideQuestTick.Get()) tick->SetActive(false);
}

void UISideQuest::SetProcess(int process, int total) {
  const std::string placeholder = kTargetPlaceholder;
  const std::string count = std::to_string(total);
  // The search resumes after the inserted digits, so the loop ends for any count. With total 12,
  // "{target} of {target}" becomes "12 of 12". The result stays in content, so the placeholder is
  // gone until SetContent stores a new text.
  for (size_t at = content.find(placeholder); at != std::string::npos;
       at = content.find(placeholder, at + count.size()))
    content.replace(at, placeholder.size(), count);
  if (Text* t = sideQuestText.Get())
    UpdateLocalize::SetText(*t, QuestText::WithProgress(content, process, total));
}

void UISideQuest::Complete() {
  if (GameObject* tick = sideQuestTick.Get()) tick->SetActive(true);
  StartCoroutine(IEDisappear());
}

RectTransform* UISideQuest::rectTransform() {
  if (!_rectTransform) _rectTransform = RectTransform::Of(*gameObject());
  return _rectTransform.Get();
}

RectTransform* UISideQuest::parentRect() {
  if (!_parentRect) {
    Transform* parent = transform()->parent();
    if (parent) _parentRect = RectTransform::Of(*parent->gameObject());
  }
  return _parentRect.Get();
}

Routine UISideQuest::IEDisappear() {
  co_await WaitForSeconds(kShownDuration);
  // The tween's callback runs later, when the line may already be destroyed, so it holds a Ref
  // that can be checked instead of a bare pointer.
  Ref<UISideQuest> self(this);
  RectTransform* rt = rectTransform();
  Transform* shrinking = rt ? rt->transform() : transform();
  Tween::Scale(shrinking, 0.f, kShrinkDuration).OnComplete([self] {
    UISideQuest* line = self.Get();
    if (!line) return;
    // Hidden before the rebuild, so the parent is laid out without this line.
    line->gameObject()->SetActive(false);
    if (RectTransform* parent = line->parentRect())
      LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
  });
}

void UISideQuest::OnEnable() {
  // Also undoes the shrink to zero from IEDisappear, so a line that is enabled again becomes
  // visible.
  transform()->SetLocalScale(Vector3(kSpawnFromScale));
  Tween::Scale(transform(), 1.f, spawnTime);
}

void UISideQuest::Describe(Fields<UISideQuest>& f) {
  f.Add("sideQuestText", &UISideQuest::sideQuestText)
      .Add("sideQuestTick", &UISideQuest::sideQuestTick)
      .Add("content", &UISideQuest::content)
      .Add("_rectTransform", &UISideQuest::_rectTransform)
      .Add("_parentRect", &UISideQuest::_parentRect)
      .Add("spawnTime", &UISideQuest::spawnTime)
      .Method("Complete", &UISideQuest::Complete);
}

}  // namespace hc
