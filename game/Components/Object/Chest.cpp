/*
 * Opens a chest in two steps: Open fires the animator's trigger, and OnOpen, called separately
 * once the lid is up, hides the chest and shows the reward.
 */
#include "game/Components/Object/Chest.h"

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"
#include "game/Components/UI/UIManager.h"

namespace hc {

void Chest::Describe(Fields<Chest>& f) {
  f.Add("animator", &Chest::animator).Method("OnOpen", &Chest::OnOpen);
}

void Chest::Open() {
  if (opening_) return;
  // Set even when no animator is found, so later calls do nothing.
  opening_ = true;
  if (!animator) animator = GetComponent<Animator>();
  if (Animator* a = animator.Get())
    a->SetTrigger(kOpenTrigger);
  else
    Log::Warning("Chest '", gameObject()->name, "': no animator to play the opening");
}

void Chest::OnOpen() {
  gameObject()->SetActive(false);
  UIManager::Instance()->OpenRewardPopup(RewardTitle::Reward,
                                         {Reward(RewardType::Fish, kRewardFish, -1)});
}

}  // namespace hc
