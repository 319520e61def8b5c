/*
 * Shows a list of rewards as pooled items and pays them out when the player leaves. Init copies
 * the rewards, fills the row and starts loading the title; closing or the triple button then goes
 * through ClaimReward for each reward. Both exits work from listReward and not from the items, so
 * what is paid does not depend on what could be drawn. Fish and keys are handed to UIManager's
 * flights, whose callbacks change the saved counts.
 */
#include "game/Components/UI/PopupReward.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"

namespace hc {

void PopupReward::Start() {
  BasePanel::Start();
  if (Button* b = tripleButton.Get()) b->onClick.Add(this, &PopupReward::OnTripleButtonClick);
}

void PopupReward::OnEnable() {
  BasePanel::OnEnable();
  // The titles load from Init, each time the popup is set up; a language change reloads them.
  strings_.Enable(
      this, [this] { return LoadStrings(); }, false);
}

void PopupReward::OnDisable() { strings_.Disable(); }

void PopupReward::Init(RewardTitle titleType, const std::vector<Reward>& rewards) {
  listReward = rewards;
  rewardTitleType = titleType;
  // Only the items on show go back: one parked already would be handed out twice.
  for (auto& item : listRewardItem)
    if (RewardItem* r = item.Get(); r && r->gameObject()->activeSelf()) r->ReturnToPool();

  ItemPoolManager* pool = itemPoolManager.Get();
  if (!pool && !listReward.empty())
    Log::Error("PopupReward on '", gameObject()->name,
               "': no item pool; the popup shows none of its ", listReward.size(), " rewards");
  for (size_t i = 0; pool && i < listReward.size(); ++i) {
    ItemPool* taken = pool->GetTemplateInstance();
    auto* item = dynamic_cast<RewardItem*>(taken);
    // The cast gives null both for an empty answer and for an item of another type; the latter
    // goes back to the pool, so it is not lost. Rewards left undrawn stay in listReward and are
    // still claimed.
    if (!item) {
      if (taken) taken->ReturnToPool();
      Log::Error("PopupReward on '", gameObject()->name,
                 "': the item pool gave no reward item; showing ", i, " of ", listReward.size(),
                 " rewards");
      break;
    }
    item->SetItemReward(listReward[i]);
    if (RectTransform* parent = itemParent.Get())
      item->transform()->SetParent(parent->transform(), false);
    item->transform()->SetLocalScale(Vector3(1.f));
    // The pool can hand back an item from an earlier Init, so the list is searched first to keep
    // one entry per item.
    const bool known = std::any_of(listRewardItem.begin(), listRewardItem.end(),
                                   [item](const Ref<RewardItem>& r) { return r.Get() == item; });
    if (!known) listRewardItem.emplace_back(item);
  }

  // Comes after rewardTitleType is set. The title is picked when the table arrives, so a load
  // still under way from before also shows the newest title.
  StartCoroutine(LoadStrings());
  if (RectTransform* parent = itemParent.Get())
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

Routine PopupReward::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    // Each load refills the list; without the clear a second load would append, leaving four
    // entries for two keys and the old language in front.
    translatedTitle.clear();
    for (const std::string& key : title)
      translatedTitle.push_back(LocalizedStrings::GetLocalizedString(table, key));
    const auto index = static_cast<size_t>(rewardTitleType);
    // With two keys, index 1 shows the second text, while index 2 is reported and leaves the title
    // as it was.
    if (index < translatedTitle.size())
      SetTitle(translatedTitle[index]);
    else
      Log::Error("PopupReward on '", gameObject()->name, "': no title key for title ", index, " (",
                 title.size(), " keys)");
  });
}

void PopupReward::SetTitle(const std::string& text) {
  if (Text* t = rewardTitle.Get()) UpdateLocalize::SetText(*t, text);
}

namespace {
// A chest's reward counts for the chest quest when it is claimed, before the fish fly.
void ReportChestQuest() {
  // The popup also works where no quest manager exists. The quest is updated once per claim,
  // however many rewards the chest held.
  if (QuestManager* quests = QuestManager::InstanceIfExists();
      quests && quests->currentQuestData.Is(ObjectType::Chest))
    quests->UpdateMainQuestProcess();
}
}  // namespace

void PopupReward::OnCloseButtonClick() {
  BasePanel::OnCloseButtonClick();
  ReportChestQuest();
  for (const Reward& reward : listReward) ClaimReward(reward, 1);
}

void PopupReward::OnTripleButtonClick() {
  // Calls the base version by name, since this class's own override would also claim the rewards
  // once.
  BasePanel::OnCloseButtonClick();
  ManagerAds* ads = ManagerAds::Reach("PopupReward");
  if (!ads) return;
  // The rewards on show now: an ad that pays late still pays what the player saw.
  Ref<PopupReward> self(this);
  ads->ShowRewarded([self, rewards = listReward](bool granted) {
    PopupReward* popup = self.Get();
    if (!granted || !popup) return;
    ReportChestQuest();
    for (const Reward& reward : rewards) popup->ClaimReward(reward, kTripleMultiple);
  });
}

Vector3 PopupReward::FlyStart() const {
  if (const RectTransform* parent = itemParent.Get()) return parent->transform()->position();
  return transform()->position();
}

void PopupReward::ClaimReward(const Reward& reward, int multiple) {
  // Only keys and fish use the multiple; unlocking an item three times is the same as unlocking it
  // once, so that case ignores it.
  const int value = reward.amount * multiple;
  switch (reward.type) {
    case RewardType::Item:
      Prefs::SET_UNLOCK_ITEM(reward.rewardID);
      return;
    case RewardType::Key:
      UIManager::Instance()->DoFlyKey(FlyStart(),
                                      [value] { Prefs::SAVE_KEY(Prefs::SAVE_KEY() + value); });
      return;
    case RewardType::Fish:
      // The saved count is read at landing, not at take-off, so flights in the air together add
      // up: 10 and 5 fish on a saved 100 give 110, then 115. The callback holds just the number
      // and needs nothing from the popup by then.
      UIManager::Instance()->DoFlyFish(FlyStart(), value,
                                       [value] { Prefs::SAVE_FISH(Prefs::SAVE_FISH() + value); });
      return;
  }
  // Reached only by a type without a case above, because each case returns; a new reward type
  // needs its own case to pay anything.
  Log::Warning("PopupReward on '", gameObject()->name, "': reward type ",
               static_cast<int>(reward.type), " grants nothing");
}

void PopupReward::Describe(Fields<PopupReward>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("title", &PopupReward::title)
      .Add("rewardTitle", &PopupReward::rewardTitle)
      .Add("itemPoolManager", &PopupReward::itemPoolManager)
      .Add("itemParent", &PopupReward::itemParent)
      .Add("tripleButton", &PopupReward::tripleButton)
      .Add("rewardTitleType", &PopupReward::rewardTitleType)
      .Method("OnTripleButtonClick", &PopupReward::OnTripleButtonClick);
}

}  // namespace hc
