/*
 * Keeps the HUD in step with the saved values and opens and closes the popups. Start wires the
 * buttons and subscribes to four bus topics, whose listeners ignore the message data and read
 * Prefs. An XP change runs through OnXPChange, PlayFullBar and FinishLevelUp to the reward popup,
 * with pendingLevels_ holding the levels still owed a reward. Popups go through ToggleUI, which
 * also sets the time scale, so code that opens one should not activate the panel itself.
 */
#include "game/Components/UI/UIManager.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Check.h"
#include "engine/core/Input.h"
#include "engine/data/Fields.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/GameManager.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Core/Observer.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc {
namespace {

// The banner's animator trigger.
constexpr const char* kObjectiveTrigger = "objective";

std::string Count(int value) { return std::to_string(value); }

// Used for log text; a value that the name table lacks gives "?".
const char* Name(UIType type) {
  for (const auto& e : EnumNames<UIType>::table)
    if (e.value == type) return e.name;
  return "?";
}

}  // namespace

void UIManager::Start() {
  if (ManagerAds* ads = ManagerAds::Reach("UIManager")) {
    ads->hudAdsNotReady = adsNotReady;
    ads->OnSpecialOffer.Add(this, &UIManager::OpenSpecialOffer);
  }
  WireButtons();
  Subscribe(true);
  // The listeners are called once by hand, because the bus reports changes and not the values
  // already saved. OnXPChange can start a level-up here if the saved XP already meets the
  // requirement.
  OnFishChange({});
  OnKeyChange({});
  OnLevelChange({});
  OnXPChange({});
}

// Undoes what Start added to objects that can outlive this one: the bus topics and the offer
// listener. The base class is told last.
void UIManager::OnDestroy() {
  Subscribe(false);
  if (ManagerAds* ads = ManagerAds::ins.Get())
    ads->OnSpecialOffer.Remove(this, &UIManager::OpenSpecialOffer);
  GameSingleton<UIManager>::OnDestroy();
}

// Empty slots are skipped, so a scene may leave buttons out. Unlike Subscribe, this keeps no flag
// against a second wiring and is meant for the single call in Start.
void UIManager::WireButtons() {
  if (Button* b = InteractButton.Get()) b->onClick.Add(this, &UIManager::OnInteractButtonClick);
  if (Button* b = GrabButton.Get()) b->onClick.Add(this, &UIManager::OnGrabButtonClick);
  if (Button* b = hideSideQuestButton.Get())
    b->onClick.Add(this, &UIManager::OnHideSideQuestButtonClick);
  if (Button* b = pauseButton.Get()) b->onClick.Add(this, &UIManager::OnPauseButtonClick);
  if (Button* b = hintButton.Get()) b->onClick.Add(this, &UIManager::OnHintButtonClick);
}

void UIManager::Subscribe(bool add) {
  // A repeated call with the same value does nothing, so a listener is not added twice.
  if (add == subscribed_) return;
  // The bus outlives the scene; at teardown it may already be gone.
  Observer* bus = add ? Observer::Instance() : Observer::InstanceIfExists();
  subscribed_ = add;
  if (!bus) return;
  using Callback = Observer::CallBackObserver;
  // One table serves both directions, so a topic added here is also removed at teardown. The
  // callback is built from the same object and method each time.
  const std::pair<const char*, void (UIManager::*)(const std::any&)> topics[] = {
      {ObserverKey::FishChange, &UIManager::OnFishChange},
      {ObserverKey::KeyChange, &UIManager::OnKeyChange},
      {ObserverKey::LevelChange, &UIManager::OnLevelChange},
      {ObserverKey::XPChange, &UIManager::OnXPChange}};
  for (const auto& [topic, method] : topics) {
    if (add)
      bus->AddObserver(topic, Callback(this, method));
    else
      bus->RemoveObserver(topic, Callback(this, method));
  }
}

// A new popup type needs a case here and in ToggleUI, and a value between Reward and
// CompleteZudeRuzev, the range that ToggleUI and OnEscape go by.
BasePanel* UIManager::Popup(UIType type) const {
  switch (type) {
    case UIType::Reward:
      return popupReward.Get();
    case UIType::Pause:
      return popupPause.Get();
    case UIType::Rate:
      return popupRate.Get();
    case UIType::Special:
      return popupSpecial.Get();
    case UIType::Shop:
      return popupShop.Get();
    case UIType::Setting:
      return popupSetting.Get();
    case UIType::NewMode:
      return popupNewMode.Get();
    case UIType::CompleteZudeRuzev:
      return popupNightOver.Get();
  }
  return nullptr;
}

void UIManager::ToggleUI(UIType type, bool active) {
  const int value = static_cast<int>(type);
  if (value < static_cast<int>(UIType::Reward) ||
      value > static_cast<int>(UIType::CompleteZudeRuzev))
    return;
  BasePanel* popup = Popup(type);
  // Returning here leaves the time scale alone; setting it to 0 with no popup on screen would stop
  // the game with nothing to close.
  if (!popup) {
    Log::Warning("UIManager on '", gameObject()->name, "': no popup for ", Name(type),
                 "; nothing opens");
    return;
  }
  switch (type) {
    case UIType::Reward:
      if (active) SoundManager::Instance()->PlaySoundFx(SoundNames::CatScale);
      popup->gameObject()->SetActive(active);
      // The scale is set outright and not counted: closing one of these popups puts it at 1
      // whatever else is open.
      Time::timeScale = active ? 0.f : 1.f;
      break;
    case UIType::Pause:
    case UIType::Rate:
    case UIType::Special:
    case UIType::NewMode:
    case UIType::CompleteZudeRuzev:
      popup->gameObject()->SetActive(active);
      Time::timeScale = active ? 0.f : 1.f;
      break;
    case UIType::Shop:
    case UIType::Setting:
      // Opened from the pause popup: it stands in for the pause, and closing it resumes play.
      if (BasePanel* pause = popupPause.Get()) {
        // Opening does not touch the time scale, since the pause popup has already set it to 0.
        // Closing does not bring the pause popup back.
        popup->gameObject()->SetActive(active);
        if (active)
          pause->gameObject()->SetActive(false);
        else
          Time::timeScale = 1.f;
      } else {
        // Without a pause popup the time scale is left as it is, both on opening and on closing.
        popup->gameObject()->SetActive(active);
      }
      break;
  }
}

void UIManager::OpenSpecialOffer(int kind) {
  // The offer arrives as a plain int, so its range is checked before it is cast to SpecialType.
  HC_CHECK(
      kind >= static_cast<int>(SpecialType::Gas) && kind <= static_cast<int>(SpecialType::Cannon),
      kind, " is not a special item; nothing opens");
  // The popup is opened first and filled after. With an empty slot ToggleUI logs, the cast below
  // gives null and Init is skipped.
  ToggleUI(UIType::Special, true);
  if (auto* popup = dynamic_cast<PopupSpecial*>(popupSpecial.Get()))
    popup->Init(static_cast<SpecialType>(kind));
}

void UIManager::PlayObjective(const std::string& content) {
  // The text is written before the trigger, so the banner plays with the new objective.
  SetObjectiveText(content);
  if (Animator* a = ObjectiveAnimator.Get()) a->SetTrigger(kObjectiveTrigger);
}

void UIManager::SetObjectiveText(const std::string& content) {
  if (Text* t = objectiveContent.Get()) UpdateLocalize::SetText(*t, content);
}

void UIManager::RelabelObjective(const std::string& before, const std::string& after) {
  const Text* t = objectiveContent.Get();
  // Comparing with the text on show keeps a late relabel from overwriting a newer objective.
  if (t && before != after && t->text() == before) SetObjectiveText(after);
}

void UIManager::SetActiveCanvas(bool active) {
  for (auto& canvas : listCanvas)
    if (GameObject* g = canvas.Get()) g->SetActive(active);
}

// One popup pays for the whole level-up sequence: three levels give a single reward of 2 * 3 = 6
// fish.
void UIManager::ShowReward(int multiple) {
  OpenRewardPopup(RewardTitle::Levelup, {Reward(RewardType::Fish, kFishPerLevel * multiple, -1)});
}

void UIManager::OpenRewardPopup(RewardTitle title, const std::vector<Reward>& rewards) {
  ToggleUI(UIType::Reward, true);
  // The slot holds a BasePanel, so the cast finds out whether this popup can take rewards. It also
  // fails for an empty slot, which ToggleUI has already logged.
  auto* popup = dynamic_cast<IRewardPopup*>(popupReward.Get());
  if (!popup) {
    Log::Warning("UIManager on '", gameObject()->name, "': no reward popup to take ",
                 rewards.size(), " rewards");
    return;
  }
  popup->Init(title, rewards);
}

// The callback is what the caller wants done on landing, so it runs even when there is nothing to
// animate. The counter's position is read once, at launch; the fish do not follow a counter that
// moves. DoFlyKey keeps to the same rules.
void UIManager::DoFlyFish(const Vector3& start, int fishCount, std::function<void()> callback) {
  FlyMoney* fly = flyMoney.Get();
  Transform* target = flyMoneyTarget.Get();
  if (!fly || !target) {
    Log::Error("UIManager on '", gameObject()->name,
               "': no flying fish or no fish counter; the fish land at once");
    if (callback) callback();
    return;
  }
  fly->DoFlyFish(start, target->position(), fishCount, std::move(callback));
}

void UIManager::DoFlyKey(const Vector3& start, std::function<void()> callback) {
  FlyMoney* fly = flyMoney.Get();
  Transform* target = flykeyTarget.Get();
  if (!fly || !target) {
    Log::Error("UIManager on '", gameObject()->name,
               "': no flying key or no key counter; the key lands at once");
    if (callback) callback();
    return;
  }
  fly->DoFlyKey(start, target->position(), std::move(callback));
}

void UIManager::DOChangeText(Text* text, std::string textSet) {
  if (!text) return;
  Transform* tf = text->transform();
  // A pop still running is finished first, so its text is not lost.
  Tween::Kill(tf, true);
  // Finishing a growing pop runs its completion, which writes its text and starts the shrink. This
  // second kill stops that shrink, so it does not work against the new pop on the same transform.
  Tween::Kill(tf);
  Ref<Text> ref(text);
  // The new text appears at the peak of the pop, so the counter shows its old value for the first
  // 0.2 s.
  Tween::Scale(tf, kTextPopScale, kTextPopDuration).OnComplete([ref, textSet = std::move(textSet)] {
    Text* t = ref.Get();
    if (!t) return;
    t->SetText(textSet);
    Tween::Scale(t->transform(), 1.f, kTextPopDuration);
  });
}

void UIManager::OnFishChange(const std::any&) {
  DOChangeText(fishText.Get(), Count(Prefs::SAVE_FISH()));
}
void UIManager::OnKeyChange(const std::any&) {
  DOChangeText(keyText.Get(), Count(Prefs::SAVE_KEY()));
}
void UIManager::OnLevelChange(const std::any&) {
  DOChangeText(levelText.Get(), Count(Prefs::SAVE_LEVEL()));
}

// With the default widths, 50 of 200 XP is a quarter: 40 + 0.25 * (376 - 40) = 124. A requirement
// of 0 or less counts as a full bar, which also avoids dividing by zero.
float UIManager::FillWidth(int xp, int required) const {
  float fraction = required > 0 ? static_cast<float>(xp) / static_cast<float>(required) : 1.f;
  fraction = std::clamp(fraction, 0.f, 1.f);
  return minSizeFill + fraction * (maxSizeFill - minSizeFill);
}

// Moves from the bar's current width, so a new gain carries on from where the last one stopped.
// The bar is set as the tween's target so that OnXPChange can kill it.
void UIManager::TweenFill(float width, float duration) {
  RectTransform* bar = fill.Get();
  if (!bar) return;
  Ref<RectTransform> ref(bar);
  Tween::Vector2([ref] { return ref ? ref->sizeDelta() : Vector2(0.f); },
                 [ref](const Vector2& v) {
                   if (RectTransform* r = ref.Get()) r->SetSizeDelta(v);
                 },
                 Vector2(width, xpProcessHeight), duration)
      .SetTarget(bar);
}

void UIManager::OnXPChange(const std::any&) {
  // The level-up loop below stores the reduced XP, which notifies again: the loop itself settles
  // every level of the gain, so that nested run does nothing.
  if (levelingUp_) return;
  // Ends the fill and also the completion tween of PlayFullBar, since both have the bar as target.
  // The interrupted sequence therefore never reaches FinishLevelUp, and its levels are collected
  // just below.
  if (RectTransform* bar = fill.Get()) Tween::Kill(bar);
  // Levels of a sequence cut short by this new gain are still owed their reward.
  int levels = pendingLevels_;
  pendingLevels_ = 0;

  GameData* data = GameData::Instance();
  int xp = Prefs::SAVE_LEVEL_XP();
  int required = data->GetXPRequired();
  if (xp < required) {
    // The gain reaches no new level, so no sequence will run; levels owed from an interrupted one
    // are paid now.
    if (levels > 0) ShowReward(levels);
    TweenFill(FillWidth(xp, required), kXPTweenDuration);
    return;
  }
  levelingUp_ = true;
  // A requirement of 0 or less would never be consumed: one level is taken and the loop stops.
  while (xp >= required) {
    // With 270 XP and requirements of 100, 150 and 200 in turn, the loop takes 100, then 150, and
    // stops at 20 XP with two levels gained. Each round stores both values before the next
    // requirement is read.
    ++levels;
    xp -= std::max(required, 0);
    Prefs::SAVE_LEVEL_XP(xp);
    Prefs::SAVE_LEVEL(Prefs::SAVE_LEVEL() + 1);
    if (required <= 0) break;
    required = data->GetXPRequired();
  }
  levelingUp_ = false;
  // XP and level are already saved at this point; what waits for the animation is the reward. The
  // count includes levels left over from an interrupted sequence.
  pendingLevels_ = levels;
  PlayFullBar(levels);
}

// Calls itself once for each level, so three levels take three passes of 0.2 s, about 0.6 s,
// before the reward. Without a bar the reward is paid at once.
void UIManager::PlayFullBar(int passesLeft) {
  RectTransform* bar = fill.Get();
  if (!bar) {
    FinishLevelUp();
    return;
  }
  TweenFill(maxSizeFill, kFullBarDuration);
  // The completion hangs on a tween of its own beside the fill's, so a plain kill of the fill's
  // tweens (a new XP gain) does not drop the reward: OnXPChange pays pending levels itself.
  Ref<UIManager> self(this);
  Tween::Float(0.f, 1.f, kFullBarDuration, [](float) {})
      .SetTarget(bar)
      .OnComplete([self, passesLeft] {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (passesLeft - 1 > 0)
          ui->PlayFullBar(passesLeft - 1);
        else
          ui->FinishLevelUp();
      });
}

void UIManager::FinishLevelUp() {
  // The count is taken and cleared before the popup opens, so the same levels cannot be paid
  // twice.
  const int levels = pendingLevels_;
  pendingLevels_ = 0;
  if (levels <= 0) return;
  // The new level starts empty and fills to what is left over; under the reward popup the time
  // scale is 0, so the bar moves once play resumes.
  if (RectTransform* bar = fill.Get()) bar->SetSizeDelta(Vector2(minSizeFill, xpProcessHeight));
  ShowReward(levels);
  TweenFill(FillWidth(Prefs::SAVE_LEVEL_XP(), GameData::Instance()->GetXPRequired()),
            kXPTweenDuration);
}

void UIManager::OnInteractButtonClick() { SoundManager::Instance()->Click(); }

void UIManager::OnGrabButtonClick() { SoundManager::Instance()->Click(); }

void UIManager::OnPauseButtonClick() {
  SoundManager::Instance()->Click();
  // Without a pause popup nothing could resume the game: the pause is refused instead.
  if (!popupPause) {
    Log::Warning("UIManager on '", gameObject()->name, "': no pause popup; the game goes on");
    return;
  }
  Time::timeScale = 0.f;
  ToggleUI(UIType::Pause, true);
}

void UIManager::OnHintButtonClick() {
  SoundManager::Instance()->Click();
  // The kind is read at the click and handed on by value, so a quest that changes during the ad
  // does not change the hint.
  ShowHint(static_cast<int>(QuestManager::Instance()->currentQuestData.highLightType));
}

void UIManager::ShowHint(int highLightType) {
  ManagerAds* ads = ManagerAds::Reach("UIManager");
  if (!ads) return;
  // The callback holds no pointer to this manager and looks GameManager up when the ad pays,
  // because the scene may have changed by then.
  ads->ShowRewarded([highLightType](bool) {
    if (highLightType == kHighLightNone) return;
    if (GameManager* game = GameManager::InstanceIfExists())
      game->HighlightAll(highLightType);
    else
      Log::Warning("the hint ad paid but there is no GameManager to put the markers up");
  });
}

void UIManager::OnHideSideQuestButtonClick() {
  SoundManager::Instance()->Click();
  Button* button = hideSideQuestButton.Get();
  GameObject* list = sideQuestObject.Get();
  Transform* turn = button ? button->transform() : nullptr;
  // The flag is not worked out from the list, so a scene that sets it must start the list in the
  // matching state.
  if (isShowingSideQuest) {
    if (turn) Tween::Rotate(turn, Vector3(0.f, 0.f, 180.f), kToggleTurnDuration);
    if (list) {
      Ref<GameObject> ref(list);
      // The list is deactivated only when the fold ends; doing it at once would hide the
      // animation.
      Tween::Scale(list->transform(), 0.f, kToggleFoldDuration).OnComplete([ref] {
        if (GameObject* g = ref.Get()) g->SetActive(false);
      });
    }
  } else {
    // On showing, the button turns back after the list has unfolded, while on hiding both move
    // together. Without a list the turn starts straight away.
    Ref<Transform> turnRef(turn);
    auto turnBack = [turnRef] {
      if (Transform* t = turnRef.Get()) Tween::Rotate(t, Vector3(0.f), kToggleTurnDuration);
    };
    if (list) {
      // Scaled to 0 before it is activated, so the list does not flash at full size.
      list->transform()->SetLocalScale(Vector3(0.f));
      list->SetActive(true);
      Tween::Scale(list->transform(), 1.f, kToggleFoldDuration).OnComplete(turnBack);
    } else {
      turnBack();
    }
  }
  // Flips at the click and not at the end of the tweens, so the next click already goes the other
  // way.
  isShowingSideQuest = !isShowingSideQuest;
}

// Closes at most one popup per press, the first active one in enum order. A pause popup hidden
// behind the shop or the settings is inactive and so is passed over.
void UIManager::OnEscape() {
  for (int t = static_cast<int>(UIType::Reward); t <= static_cast<int>(UIType::CompleteZudeRuzev);
       ++t) {
    BasePanel* popup = Popup(static_cast<UIType>(t));
    if (popup && popup->gameObject()->activeInHierarchy()) {
      // The popup's own close handler is used so that its closing steps run, which ToggleUI alone
      // would skip.
      popup->OnCloseButtonClick();
      return;
    }
  }
  // Goes the way of the pause button, with its click sound and its refusal when there is no pause
  // popup.
  OnPauseButtonClick();
}

void UIManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) OnEscape();
}

void UIManager::Describe(Fields<UIManager>& f) {
  // Scene files refer to members by these strings, so changing one cuts off the scenes that use it
  // even if the C++ name stays.
  f.Add("fishText", &UIManager::fishText)
      .Add("keyText", &UIManager::keyText)
      .Add("levelText", &UIManager::levelText)
      .Add("fill", &UIManager::fill)
      .Add("minSizeFill", &UIManager::minSizeFill)
      .Add("maxSizeFill", &UIManager::maxSizeFill)
      .Add("xpProcessHeight", &UIManager::xpProcessHeight)
      .Add("listCanvas", &UIManager::listCanvas)
      .Add("CenterObject", &UIManager::CenterObject)
      .Add("InteractButton", &UIManager::InteractButton)
      .Add("GrabButton", &UIManager::GrabButton)
      .Add("InteractButtonText", &UIManager::InteractButtonText)
      .Add("InteractButtonAdsObject", &UIManager::InteractButtonAdsObject)
      .Add("TapAnywhereObject", &UIManager::TapAnywhereObject)
      .Add("placeTrapTipsObject", &UIManager::placeTrapTipsObject)
      .Add("QuestTab", &UIManager::QuestTab)
      .Add("ObjectiveAnimator", &UIManager::ObjectiveAnimator)
      .Add("objectiveContent", &UIManager::objectiveContent)
      .Add("isShowingSideQuest", &UIManager::isShowingSideQuest)
      .Add("hideSideQuestButton", &UIManager::hideSideQuestButton)
      .Add("sideQuestObject", &UIManager::sideQuestObject)
      .Add("popupReward", &UIManager::popupReward)
      .Add("popupPause", &UIManager::popupPause)
      .Add("popupRate", &UIManager::popupRate)
      .Add("popupSpecial", &UIManager::popupSpecial)
      .Add("popupShop", &UIManager::popupShop)
      .Add("popupSetting", &UIManager::popupSetting)
      .Add("popupNewMode", &UIManager::popupNewMode)
      .Add("popupNightOver", &UIManager::popupNightOver)
      .Add("pauseButton", &UIManager::pauseButton)
      .Add("hintButton", &UIManager::hintButton)
      .Add("tutorial", &UIManager::tutorial)
      .Add("adsNotReady", &UIManager::adsNotReady)
      .Add("flyMoney", &UIManager::flyMoney)
      .Add("flyMoneyTarget", &UIManager::flyMoneyTarget)
      .Add("flykeyTarget", &UIManager::flykeyTarget)
      .Method("OnInteractButtonClick", &UIManager::OnInteractButtonClick)
      .Method("OnGrabButtonClick", &UIManager::OnGrabButtonClick)
      .Method("OnPauseButtonClick", &UIManager::OnPauseButtonClick)
      .Method("OnHintButtonClick", &UIManager::OnHintButtonClick)
      .Method("OnHideSideQuestButtonClick", &UIManager::OnHideSideQuestButtonClick)
      .Method("PlayObjective", &UIManager::PlayObjective)
      .Method("SetActiveCanvas", &UIManager::SetActiveCanvas)
      .Method("ShowReward", &UIManager::ShowReward);
}

}  // namespace hc
