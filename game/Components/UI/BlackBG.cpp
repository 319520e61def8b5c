/*
 * Fires the animator's trigger to start the black fade and forwards the clip's end event to
 * OnStopBlackAction. With no animator nothing is triggered, and with no callback set the event has
 * no effect.
 */
#include "game/Components/UI/BlackBG.h"

#include "engine/data/Fields.h"

namespace hc {
namespace {

constexpr const char* kBlackTrigger = "black";

}  // namespace

void BlackBG::PlayBlackBG() {
  if (Animator* a = animator.Get()) a->SetTrigger(kBlackTrigger);
}

void BlackBG::OnStopBlack() {
  if (OnStopBlackAction) OnStopBlackAction();
}

const AnimationEventTable<BlackBG>& BlackBG::AnimationEvents() {
  static const AnimationEventTable<BlackBG> table{{"OnStopBlack", &BlackBG::OnStopBlack}};
  return table;
}

void BlackBG::Describe(Fields<BlackBG>& f) {
  f.Add("animator", &BlackBG::animator)
      .Method("PlayBlackBG", &BlackBG::PlayBlackBG)
      .Method("OnStopBlack", &BlackBG::OnStopBlack);
}

}  // namespace hc
