/*
 * Pops a balloon in two stages. Break makes it invisible and untouchable at once, starts the sound
 * and burst and reports to the quests; the object itself stays active until the coroutine switches
 * it off after kBurstSeconds.
 */
#include "game/Components/Object/Balloon.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc {

void Balloon::Describe(Fields<Balloon>& f) {
  f.Add("meshRenderer", &Balloon::meshRenderer).Add("breakEffect", &Balloon::breakEffect);
}

void Balloon::Break() {
  if (broken_) return;
  // Set before anything else and never cleared here, so one balloon counts once for the quests.
  broken_ = true;
  SoundManager::Instance()->PlaySoundFx(SoundNames::BalloonPop);
  if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
  if (MeshRenderer* look = meshRenderer.Get()) look->SetEnabled(false);
  // Only the burst is left: nothing to aim at or bump into.
  for (Collider* c : GetComponents<Collider>()) c->SetEnabled(false);
  if (ParticleSystem* burst = breakEffect.Get()) burst->Play();
  // Popping also works where no quest manager exists; the report is then skipped.
  if (QuestManager* quests = QuestManager::InstanceIfExists())
    quests->ReportQuests([](const QuestData& q) { return q.Is(ObjectType::Balloon); });
  StartCoroutine(IEDisappear());
}

Routine Balloon::IEDisappear() {
  co_await WaitForSeconds(kBurstSeconds);
  gameObject()->SetActive(false);
}

}  // namespace hc
