#include "game/Components/Object/Key.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"

namespace hc {

void Key::Describe(Fields<Key>& f) {
  f.Add("keyID", &Key::keyID).Add("collectFromMainQuest", &Key::collectFromMainQuest);
}

bool Key::ShouldShow() const {
  return !collected_ && Prefs::CURRENT_MAIN_QUEST() > kShownAbove && !Prefs::GET_SAVE_KEY(keyID);
}

void Key::Start() { UpdateShown(); }

void Key::OnDestroy() { Listen(false); }

void Key::UpdateShown() {
  const bool show = ShouldShow();
  // A key hidden only because the chain is not far enough yet waits for the next main quest: the
  // chain passes position 7 within one visit.
  Listen(!show && !collected_ && !Prefs::GET_SAVE_KEY(keyID));
  gameObject()->SetActive(show);
}

void Key::Listen(bool on) {
  if (on == listening_) return;
  QuestManager* quests = QuestManager::InstanceIfExists();
  UIMainQuest* card = quests ? quests->mainQuest.Get() : nullptr;
  if (!card) return;
  listening_ = on;
  if (on)
    card->OnNextMainQuest.Add(this, &Key::UpdateShown);
  else
    card->OnNextMainQuest.Remove(this, &Key::UpdateShown);
}

void Key::OnTriggerEnter(Collider* other) {
  static const int playerLayer = LayerMask::NameToLayer("Player");
  if (!other || collected_ || other->gameObject()->layer != playerLayer) return;
  if (Prefs::CURRENT_MAIN_QUEST() < collectFromMainQuest) return;
  Collect();
}

void Key::Collect() {
  collected_ = true;
  if (QuestManager* quests = QuestManager::InstanceIfExists();
      quests && quests->currentQuestData.Is(ObjectType::Key))
    quests->UpdateMainQuestProcess();
  // The count and the collected flag wait for the key to land on the counter.
  const int id = keyID;
  auto land = [id] {
    Prefs::SAVE_KEY(Prefs::SAVE_KEY() + 1);
    Prefs::SET_SAVE_KEY(id);
  };
  UIManager* hud = UIManager::InstanceIfExists();
  const Camera* cam = Camera::main();
  if (hud && cam)
    hud->DoFlyKey(cam->WorldToScreenPoint(transform()->position()), land);
  else
    land();
  gameObject()->SetActive(false);
}

}  // namespace hc
