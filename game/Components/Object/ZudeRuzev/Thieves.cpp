/*
 * Shares one list of items between two thieves. The start hooks a callback on each thief and sends
 * both out; a finished theft reports progress and sends that same thief for the next free item.
 * playing_ gates this loop, so a theft that completes after the reset still reports but gets no
 * new target.
 */
#include "game/Components/Object/ZudeRuzev/Thieves.h"

#include "engine/data/Fields.h"

namespace hc {

void Thieves::Describe(Fields<Thieves>& f) {
  f.Add("thief1", &Thieves::thief1)
      .Add("thief2", &Thieves::thief2)
      .Add("listStuff", &Thieves::listStuff)
      .Method("SetTargetThief1", &Thieves::SetTargetThief1)
      .Method("SetTargetThief2", &Thieves::SetTargetThief2);
}

void Thieves::StartAction() {
  playing_ = true;
  Ref<Thieves> self(this);
  for (Thief* thief : {thief1.Get(), thief2.Get()})
    if (thief)
      thief->OnStealComplete = [self](Thief* t) {
        if (Thieves* thieves = self.Get()) thieves->OnStealComplete(t);
      };
  SetTargetThief1();
  SetTargetThief2();
}

void Thieves::ResetAction() {
  playing_ = false;
  for (Thief* thief : {thief1.Get(), thief2.Get()})
    if (thief) thief->ResetThief();
}

void Thieves::SetTargetThief(Thief* thief) {
  if (!thief || listStuff.empty()) return;
  for (const Ref<Stuff>& ref : listStuff) {
    Stuff* stuff = ref.Get();
    if (!stuff || stuff->IsStealed || stuff->IsTargeted) continue;
    // Reserved before the thief sets out, so the other thief's search skips this item and takes a
    // later one.
    stuff->IsTargeted = true;
    thief->SetTarget(stuff);
    return;
  }
  thief->CompleteStealing();
}

void Thieves::OnStealComplete(Thief* thief) {
  // The fifth item may end the night here, and the end resets both thieves.
  ReportProgress();
  if (!playing_) return;
  if (thief == thief1.Get())
    SetTargetThief1();
  else if (thief == thief2.Get())
    SetTargetThief2();
}

}  // namespace hc
