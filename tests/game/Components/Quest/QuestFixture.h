/*
 * Builds the house scene for a quest test from the HUD and quest manager templates and wires the
 * two together by hand. Visit saves a player at the wanted position, then sets up the scene inside
 * Boot's callback and leaves `ui` and `qm` pointing at it. Both are null before the first Visit,
 * and a second Visit points them at newly loaded objects. Popups are plain panels that tests query
 * with Shown, except the reward popup, which records what it is given.
 */
#pragma once
// The house's HUD and quest manager as the game scene wires them, for the quest tests.

#include "../../Ads/AdsGameSupport.h"
#include "ReturningPlayer.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "game/Components/GameManager.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/Quest/QuestTrigger.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {

// Takes the HUD's reward slot and keeps the arguments of each Init call in order, so a test can
// count the rewards and compare their contents.
class RecordingRewardPopup : public BasePanel, public IRewardPopup {
 public:
  std::vector<std::pair<RewardTitle, std::vector<Reward>>> shown;
  void Init(RewardTitle title, const std::vector<Reward>& rewards) override {
    shown.emplace_back(title, rewards);
  }
};

// The XP follows from the id, so each quest of a chain grants a different amount: quest 2 gives
// 12, which shows that the right quest paid.
inline QuestData Quest(int id, int target, QuestType type = QuestType::Other,
                       ObjectType mask = ObjectType::None) {
  QuestData q;
  q.QuestID = id;
  q.target = target;
  q.xp = 10 + id;
  q.questType = type;
  q.highLightType = mask;
  return q;
}

class QuestManagerTest : public ManagerAdsTest {
 protected:
  QuestManagerTest() { RegisterGameComponents(); }

  // The house's HUD and quest manager, as the game scene wires them, with the main chain
  // replaced by `main` when given; `more` adds to the scene. The visit starts once the texts have
  // loaded.
  void Visit(int position, std::vector<QuestData> main = {}, std::function<void()> more = {}) {
    // Saved before Boot, so the position is already in the store when the scene is built.
    ReturningPlayer{.mainQuest = position}.Save();
    Boot("Game", false, [this, main, more](GameObject&, ManagerAds&) {
      GameObject::Create("GameData")->AddComponent<GameData>()->_listXPRequired = {1000};
      GameObject* hud = LoadTemplate("ui/hud");
      ui = hud->GetComponent<UIManager>();
      RectTransform* popups = RectTransform::Of(*hud->transform()->Find("Popups")->gameObject());
      for (UIType type : {UIType::Reward, UIType::Rate}) {
        RectTransform* rt = RectTransform::Create("Popup", popups);
        BasePanel* panel = type == UIType::Reward
                               ? rt->gameObject()->AddComponent<RecordingRewardPopup>()
                               : rt->gameObject()->AddComponent<BasePanel>();
        panel->type = type;
        // Hidden from the start, so Shown turns true only once something has opened the popup.
        rt->gameObject()->SetActive(false);
        (type == UIType::Reward ? ui->popupReward : ui->popupRate) = panel;
      }
      GameObject* holder = LoadTemplate("managers/quest_manager");
      qm = holder->GetComponent<QuestManager>();
      if (!main.empty()) qm->mainQuestData = main;
      Transform* tab = hud->transform()->Find("Gameplay/QuestTab");
      qm->mainQuest = tab->Find("MainQuest")->GetComponent<UIMainQuest>();
      qm->uiMakeDoduzeAngry = tab->Find("AngerMeter")->GetComponent<UIMakeDoduzeAngry>();
      qm->questParent = RectTransform::Of(*tab->gameObject());
      qm->uiSideQuestParent = tab->Find("SideQuests");
      qm->uiSideQuestTemplate =
          tab->Find("SideQuests/SideQuest Template")->GetComponent<UISideQuest>();
      qm->skipButton = tab->Find("MainQuest/Skip")->GetComponent<Button>();
      qm->black = hud->transform()->Find("BlackBG")->GetComponent<BlackBG>();
      qm->listCutScene = {MakeCutScene()};
      // Runs last, so a test can override any of the wiring above, such as the list of cut scenes.
      if (more) more();
    });
  }
  // A cut scene of 2 s whose timeline ends with the hand-back signal.
  CutScene* MakeCutScene() {
    GameObject* g = GameObject::Create("Cut Scene");
    // Starts inactive: the tests take an active cut scene object as the sign that the manager is
    // playing it.
    g->SetActive(false);
    auto* director = g->AddComponent<PlayableDirector>(TimelineAsset::Parse(
        R"({"duration": 2, "tracks": [{"name": "S", "type": "signal",
            "keys": [{"time": 2, "signal": "End"}]}]})",
        "cut.json"));
    auto* scene = g->AddComponent<CutScene>();
    scene->timeLine = director;
    return scene;
  }
  std::string CardText() { return qm->mainQuest->mainQuestText->text(); }
  // False also when the HUD has no popup for this type.
  bool Shown(UIType type) {
    BasePanel* p = ui->Popup(type);
    return p && p->gameObject()->activeSelf();
  }
  RecordingRewardPopup* reward() {
    return dynamic_cast<RecordingRewardPopup*>(ui->popupReward.Get());
  }

  UIManager* ui = nullptr;
  QuestManager* qm = nullptr;
};

}  // namespace hc::test
