/*
 * Runs one quest card through its life: SetContent fills and shows it, SetProcess writes the text
 * with its progress, Complete plays the finish, and IEDisappear shrinks the card and asks for the
 * next quest. OnEnable plays the entrance and picks up a completion that hiding interrupted. The
 * flags completed_ and shrinking_ tell it which of these applies.
 */
#include "game/Components/UI/UIMainQuest.h"

#include "engine/anim/Tween.h"
#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/UI/QuestText.h"

namespace hc {
namespace {

void SetShown(Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// Stores the text without drawing it; SetProcess builds the visible line from `content`, so it has
// to be called afterwards. An xp of 0 leaves the earlier value and badge as they are.
void UIMainQuest::SetContent(const std::string& text, int xp) {
  content = text;
  if (xp != 0) {
    exp = xp;
    if (Text* t = EXPText.Get()) {
      t->SetText(std::to_string(xp) + " XP");
      SetShown(t, true);
    }
  }
  SetShown(mainQuestText.Get(), true);
  SetShown(completedRT.Get(), false);
  SetShown(completedTextTf.Get(), false);
  if (GameObject* tick = tickObject.Get()) tick->SetActive(false);
  // Complete grows the strip from its current size, so it goes back to 240 by 70 for the next
  // completion.
  if (RectTransform* strip = completedRT.Get()) strip->SetSizeDelta(kStripSize);
  // Activation comes last: on a hidden card it leads to OnEnable and the entrance, with the
  // contents already in place.
  gameObject()->SetActive(true);
}

void UIMainQuest::SetProcess(int process, int total) {
  if (Text* t = mainQuestText.Get())
    UpdateLocalize::SetText(*t, QuestText::WithProgress(content, process, total));
}

void UIMainQuest::Complete() {
  SetShown(mainQuestText.Get(), false);
  SetShown(EXPText.Get(), false);
  if (GameObject* tick = tickObject.Get()) tick->SetActive(true);
  if (RectTransform* strip = completedRT.Get()) {
    SetShown(strip, true);
    Ref<RectTransform> ref(strip);
    Tween::Vector2([ref] { return ref ? ref->sizeDelta() : Vector2(0.f); },
                   [ref](const Vector2& v) {
                     if (RectTransform* r = ref.Get()) r->SetSizeDelta(v);
                   },
                   kStripCompletedSize, kCompleteGrowDuration)
        .SetTarget(strip);
  }
  if (Transform* label = completedTextTf.Get()) {
    SetShown(label, true);
    label->SetLocalScale(Vector3(0.f));
    Tween::Scale(label, 1.f, kCompleteGrowDuration);
  }
  // Set even when the card is hidden. No routine is started then; OnEnable sees the flag and
  // starts it when the card is shown.
  completed_ = true;
  if (gameObject()->activeInHierarchy()) StartCoroutine(IEDisappear());
}

// A layout set by the scene is used as it is; otherwise the parent's is looked up and kept. The
// result is null for a card without a parent.
RectTransform* UIMainQuest::parentRect() {
  if (!_parentRect) {
    Transform* parent = transform()->parent();
    if (parent) _parentRect = RectTransform::Of(*parent->gameObject());
  }
  return _parentRect.Get();
}

Routine UIMainQuest::IEDisappear() {
  co_await WaitForSeconds(kShownDuration);
  // From here the tween carries the work and the routine is no longer needed, so OnEnable must not
  // start a second entrance or wait.
  shrinking_ = true;
  Ref<UIMainQuest> self(this);
  Ref<RectTransform> layout(parentRect());
  // The parent layout is rebuilt at each step so that it follows the shrinking card.
  Tween::Scale(transform(), 0.f, kShrinkDuration)
      .OnUpdate([layout] {
        if (RectTransform* r = layout.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
      })
      .OnComplete([self] {
        UIMainQuest* card = self.Get();
        if (!card) return;
        // This order matters if a listener calls SetContent at once. The flags must be clear or
        // OnEnable would return early and leave the card at scale 0, and the card must already be
        // inactive or activating it would not run OnEnable.
        card->completed_ = card->shrinking_ = false;
        card->gameObject()->SetActive(false);
        card->OnNextMainQuest.Invoke();
      });
}

void UIMainQuest::OnEnable() {
  // A shrink under way runs on by itself; a completed card that was hidden before it began to
  // shrink waits its time again.
  if (shrinking_) return;
  transform()->SetLocalScale(Vector3(kSpawnFromScale));
  Tween::Scale(transform(), 1.f, spawnTime);
  if (completed_) StartCoroutine(IEDisappear());
}

void UIMainQuest::Describe(Fields<UIMainQuest>& f) {
  // The two completion flags are not listed: they are run-time state and start false.
  f.Add("mainQuestText", &UIMainQuest::mainQuestText)
      .Add("EXPText", &UIMainQuest::EXPText)
      .Add("tickObject", &UIMainQuest::tickObject)
      .Add("completedRT", &UIMainQuest::completedRT)
      .Add("completedTextTf", &UIMainQuest::completedTextTf)
      .Add("_parentRect", &UIMainQuest::_parentRect)
      .Add("content", &UIMainQuest::content)
      .Add("exp", &UIMainQuest::exp)
      .Add("spawnTime", &UIMainQuest::spawnTime)
      .Add("OnNextMainQuest", &UIMainQuest::OnNextMainQuest)
      .Method("Complete", &UIMainQuest::Complete);
}

}  // namespace hc
