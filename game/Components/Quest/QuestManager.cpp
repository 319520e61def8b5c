/*
 * Carries the player through the main quest chain and the side-quest slots, with progress kept in
 * Prefs. Once the texts are loaded, StartQuest() opens the visit; from then on reports raise the
 * counts, a full count completes a quest, and the card or a delay brings the next one. Cut scenes
 * and mini games take over the camera and the HUD and give them back through a fade, after which a
 * stored end action runs. The flags completing_, sideCompleting_ and playingCutScene_ keep one
 * event from being handled twice while coroutines, cards and fades are under way.
 */
#include "game/Components/Quest/QuestManager.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/GameManager.h"
#include "game/Components/House/Ambience.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"

namespace hc {
namespace {

// Main quests whose completion is marked by a cut scene played after the end of the frame:
// by quest id (with a target above 0 or of 0) or, for the last, by main position.
struct CutSceneAfterQuest {
  bool byPosition;
  bool withTarget;  // the quest counts units (target above 0)
  int quest;
  int cutScene;
};
// The first matching row wins. Finishing quest 10 with a target of 0 plays cut scene 5, while a
// quest 10 that counts units matches no row; the last row compares the saved position with 19.
constexpr CutSceneAfterQuest kCutScenesAfterQuest[] = {
    {false, true, 13, 6},
    {false, false, 10, 5},
    {false, false, 4, 3},
    {true, false, 19, 8},
};
// Main positions shown with the cat-bed text.
constexpr int kSleepPositions[] = {4, 10, 15};

// Doduze when her scene object is shown, else null.
Doduze* ShownDoduze() {
  const GameManager* gm = GameManager::InstanceIfExists();
  return gm ? gm->ShownDoduze() : nullptr;
}

const std::string& TextAt(const std::vector<std::string>& texts, int i) {
  static const std::string empty;
  return i >= 0 && i < static_cast<int>(texts.size()) ? texts[i] : empty;
}

}  // namespace

// ---- Main quest -------------------------------------------------------------------------------

const QuestData* QuestManager::FindQuest(const std::vector<QuestData>& list, int id) const {
  for (const QuestData& q : list)
    if (q.QuestID == id) return &q;
  return nullptr;
}

void QuestManager::GetMainQuest() {
  completing_ = false;
  completionSaved_ = false;
  const int n = Prefs::CURRENT_MAIN_QUEST();
  const QuestData* quest = nullptr;
  // With 20 quests, a saved position of 23 takes the last record, whose own QuestID also selects
  // its text. A negative position finds no record and leaves an empty quest.
  if (n < static_cast<int>(mainQuestData.size()))
    quest = FindQuest(mainQuestData, n);
  else if (!mainQuestData.empty())
    quest = &mainQuestData.back();  // past the end of the chain the last quest repeats
  if (!quest)
    Log::Warning("saved value '", StringConst::SAVE_CURRENT_MAIN_QUEST, "' is ", n,
                 ", not the QuestID of a main quest");
  currentQuestData = quest ? *quest : QuestData{};
  SetMainCard(true);
  // Colliders of the listed objects are on only for the kinds the current quest is about, so each
  // new quest also switches off those it does not need.
  const ObjectTypeMask mask = Mask(currentQuestData.highLightType);
  for (const Ref<LoadableObject>& ref : activeWhenReachMissionObject)
    if (LoadableObject* lo = ref.Get())
      if (Collider* c = lo->GetCollider()) c->SetEnabled(IsWithin(lo->type, mask));
  // Loading this quest opens its duel directly, on a later visit as well, until the mini game is
  // saved as complete.
  if (n == kParrotQuest &&
      !Prefs::GET_COMPLETE_MINIGAME(static_cast<int>(MiniGameType::AttackParrot)))
    PlayMiniGame(static_cast<int>(MiniGameType::AttackParrot));
  const bool angry = currentQuestData.questType == QuestType::MakeDoduzeAngry;
  if (UIMakeDoduzeAngry* meter = uiMakeDoduzeAngry.Get()) {
    if (angry) meter->ResetAngry();
    meter->gameObject()->SetActive(angry);
  }
}

void QuestManager::SetMainCard(bool withXp) {
  UIMainQuest* card = mainQuest.Get();
  if (!card) return;
  card->SetContent(TextAt(mainQuestContentData, currentQuestData.QuestID),
                   withXp ? currentQuestData.xp : 0);
  card->SetProcess(Prefs::MAIN_QUEST_PROCESS(), currentQuestData.target);
}

void QuestManager::UpdateMainQuestProcess() {
  // Between a completion and the next quest the card is still animating: a report now would
  // count against the finished quest and complete it twice.
  if (completing_) return;
  const int t = currentQuestData.target;
  // With a target of 3, the first two reports save 1 and 2 and return; the third saves 3 and goes
  // on to complete. With a target of 0 nothing is counted and the first report completes.
  if (t != 0) {
    const int process = Prefs::MAIN_QUEST_PROCESS() + 1;
    Prefs::MAIN_QUEST_PROCESS(process);
    if (UIMainQuest* card = mainQuest.Get()) card->SetProcess(process, t);
    if (process < t) return;
  }
  // Raised before any cut scene starts, because the completion may come many frames later and
  // reports in between must be refused.
  completing_ = true;
  if (Mask(currentQuestData.highLightType) != Mask(ObjectType::None))
    if (GameManager* gm = GameManager::InstanceIfExists()) gm->RemoveAllHighlight();
  // Read now, since CompleteMainCard() moves the saved position on and may load the next quest;
  // the checks below are about the finished one.
  const int n = Prefs::CURRENT_MAIN_QUEST();
  const int id = currentQuestData.QuestID;
  Ref<QuestManager> self(this);
  auto complete = [self] {
    if (QuestManager* qm = self.Get()) qm->CompleteMainCard();
  };
  if (t > 0 && id == kDoduzeQuest) {
    // The end action shows Doduze first, as OnEndCutScene() looks for her after running it and
    // then starts her actions. It is stored before PlayCutScene(), which can end at once if the
    // scene is missing.
    OnEndCutSceneAction = [complete] {
      if (GameManager* gm = GameManager::InstanceIfExists())
        if (GameObject* doduze = gm->doduze.Get()) doduze->SetActive(true);
      complete();
    };
    PlayCutScene(kDoduzeCutScene);
    return;
  }
  for (const CutSceneAfterQuest& c : kCutScenesAfterQuest) {
    if ((t > 0) != c.withTarget || (c.byPosition ? n : id) != c.quest) continue;
    StartCoroutine(IEPlayCutScene(c.cutScene, complete));
    return;
  }
  CompleteMainCard();
  // Only a quest that had no cut scene gets this far. Positions that are multiples of kRateEvery
  // open the popup until SAVE_RATE() is set; 0 would pass the remainder test too, hence the n >=
  // 1.
  if (n >= 1 && n % kRateEvery == 0 && !Prefs::SAVE_RATE())
    UIManager::Instance()->ToggleUI(UIType::Rate, true);
}

void QuestManager::CompleteMainCard() {
  completing_ = true;
  // The completion is saved here, whatever the card is doing (shown, hidden, still animating):
  // the card only shows it, and a run that ends during its animation starts on the next quest.
  // A second call for the same quest saves nothing more.
  if (!completionSaved_) {
    completionSaved_ = true;
    // The three values change together: position 6 with 40 xp to win becomes position 7, a count
    // of 0 and 40 more xp. Keeping the old count would start the next quest partly done.
    Prefs::CURRENT_MAIN_QUEST(Prefs::CURRENT_MAIN_QUEST() + 1);
    Prefs::MAIN_QUEST_PROCESS(0);
    Prefs::SAVE_LEVEL_XP(Prefs::SAVE_LEVEL_XP() + currentQuestData.xp);
  }
  if (UIMainQuest* card = mainQuest.Get()) {
    // GetMainQuest() follows through the card's OnNextMainQuest event, wired in Start(). With no
    // card it is called directly, or completing_ would stay set and block further reports.
    card->Complete();
  } else {
    Log::Error("QuestManager on '", gameObject()->name,
               "': there is no main-quest card to complete");
    GetMainQuest();
  }
}

void QuestManager::OnSkipButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Click();
  ManagerAds* ads = ManagerAds::Reach("QuestManager");
  if (!ads) return;
  Ref<QuestManager> self(this);
  ads->ShowRewarded([self](bool rewarded) {
    QuestManager* qm = self.Get();
    // The quest may have completed while the ad was open, so the flag is tested here and not at
    // the click.
    if (!rewarded || !qm || qm->completing_) return;
    // One below the target, so that the report lands on target/target.
    Prefs::MAIN_QUEST_PROCESS(std::max(qm->currentQuestData.target - 1, 0));
    qm->UpdateMainQuestProcess();
  });
}

// ---- Side quests ------------------------------------------------------------------------------

void QuestManager::InitSideQuest(std::function<void()> onComplete) {
  StartCoroutine(IEInitSideQuest(std::move(onComplete)));
}

void QuestManager::ShowSideLine(int slot, int quest) {
  // IEInitSideQuest() adds the quest record of a slot before its line, so a slot that passes this
  // test also has a record.
  if (slot >= static_cast<int>(listSideQuest.size())) return;
  UISideQuest* line = listSideQuest[slot].Get();
  if (!line) return;
  line->SetContent(TextAt(sideQuestContentData, quest));
  line->SetProcess(Prefs::SIDE_QUEST_PROCESS(slot), listCurrentSideQuestData[slot].target);
}

void QuestManager::ShowSideLines() {
  for (int s = 0; s < static_cast<int>(listSideQuest.size()); ++s)
    ShowSideLine(s, Prefs::CURRENT_SIDE_QUEST(s));
}

Routine QuestManager::IEInitSideQuest(std::function<void()> onComplete) {
  if (inited) {
    ShowSideLines();
    if (onComplete) onComplete();
    co_return;
  }
  // Set before the first wait, so a call made while the lines are still appearing refreshes them
  // and does not build a second set.
  inited = true;
  UISideQuest* lineTemplate = uiSideQuestTemplate.Get();
  Transform* parent = uiSideQuestParent.Get();
  if (!lineTemplate || !parent)
    Log::Error("QuestManager on '", gameObject()->name,
               "': the side-quest line template or its parent is not set");
  for (int s = 0; s < kSideQuestSlots; ++s) {
    int q = Prefs::CURRENT_SIDE_QUEST(s);
    const QuestData* entry =
        q >= 0 && q < static_cast<int>(sideQuestData.size()) ? &sideQuestData[q] : nullptr;
    if (!entry)
      Log::Warning("saved value '", StringConst::SAVE_CURRENT_SIDE_QUEST_, s, "' is ", q,
                   ", not a side quest in the list");
    // An unknown saved quest still fills its slot with an empty record, so slot numbers and list
    // positions stay equal.
    QuestData quest = entry ? *entry : QuestData{};
    // A target drawn again on a later visit never falls to the progress already saved.
    if (quest.randomTarget)
      quest.target = std::max(
          Random::RangeInclusive(quest.minTarget, std::max(quest.minTarget, quest.maxTarget)),
          Prefs::SIDE_QUEST_PROCESS(s) + 1);
    listCurrentSideQuestData.push_back(quest);
    UISideQuest* line = nullptr;
    if (lineTemplate && parent) {
      GameObject* made = Instantiate(lineTemplate->gameObject(), parent);
      made->name = "SideQuest " + std::to_string(s);
      made->SetActive(true);
      line = made->GetComponent<UISideQuest>();
      if (RectTransform* r = RectTransform::Of(*parent->gameObject()))
        LayoutRebuilder::ForceRebuildLayoutImmediate(r);
      if (RectTransform* r = questParent.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    }
    // Null goes in when no line could be made; the slot then still counts and saves progress
    // without being drawn.
    listSideQuest.emplace_back(line);
    sideCompleting_[s] = false;
    ShowSideLine(s, q);
    // The next line waits for this one's spawnTime, so they appear one after another; without a
    // line there is no delay.
    co_await WaitForSeconds(line ? line->spawnTime : 0.f);
  }
  if (onComplete) onComplete();
}

void QuestManager::UpdateSideQuestProcess(int sideQuestIndex) {
  HC_CHECK(
      sideQuestIndex >= 0 && sideQuestIndex < static_cast<int>(listCurrentSideQuestData.size()),
      "no side quest in slot ", sideQuestIndex);
  // A completed line waits 3 s for its next quest; reports meanwhile would complete it again.
  if (sideCompleting_[sideQuestIndex]) return;
  const int t = listCurrentSideQuestData[sideQuestIndex].target;
  UISideQuest* line = sideQuestIndex < static_cast<int>(listSideQuest.size())
                          ? listSideQuest[sideQuestIndex].Get()
                          : nullptr;
  if (t != 0) {
    const int process = Prefs::SIDE_QUEST_PROCESS(sideQuestIndex) + 1;
    Prefs::SET_SIDE_QUEST_PROCESS(sideQuestIndex, process);
    if (line) line->SetProcess(process, t);
    // A run that ended during the 3 s wait can leave a count of 5 saved for a fixed target of 5;
    // the next report makes 6 and still completes the quest.
    if (process < t) return;
  }
  sideCompleting_[sideQuestIndex] = true;
  if (line) line->Complete();
  UpdateSideQuestRewardProcess();
  GetSideQuestAfter3Sec(sideQuestIndex);
}

void QuestManager::GetSideQuestAfter3Sec(int id) { StartCoroutine(IEGetSideQuest(id)); }

Routine QuestManager::IEGetSideQuest(int id) {
  co_await WaitForSeconds(kNewSideQuestDelay);
  GetSideQuest(id);
}

void QuestManager::GetSideQuest(int id) {
  HC_CHECK(id >= 0 && id < static_cast<int>(listCurrentSideQuestData.size()), "no side-quest slot ",
           id);
  std::set<int> exclude{0};  // the climb upstairs is only ever the first quest of slot 0
  // If slot 1 is refilled while slots 0 and 2 hold quests 4 and 7, the draw leaves out 0, 4 and 7.
  // The slot's own finished quest is not excluded.
  for (int s = 0; s < static_cast<int>(listCurrentSideQuestData.size()); ++s)
    if (s != id) exclude.insert(Prefs::CURRENT_SIDE_QUEST(s));
  const int q = GiveMeANumber(exclude, 0, kSideQuestIds);
  Prefs::SET_CURRENT_SIDE_QUEST(id, q);
  Prefs::SET_SIDE_QUEST_PROCESS(id, 0);
  const QuestData* entry = FindQuest(sideQuestData, q);
  if (!entry)
    Log::Warning("QuestManager on '", gameObject()->name,
                 "': sideQuestData has no side quest with QuestID ", q);
  listCurrentSideQuestData[id] = entry ? *entry : QuestData{};
  // Cleared once the new record is in place, so that the next report counts for it.
  sideCompleting_[id] = false;
  ShowSideLine(id, q);
  if (id < static_cast<int>(listSideQuest.size()))
    if (UISideQuest* line = listSideQuest[id].Get()) {
      line->gameObject()->SetActive(false);  // shown again: the grow-in plays
      line->gameObject()->SetActive(true);
    }
}

// endRange is a number of values, not the last one: a start of 0 and an endRange of 5 cover 0 to
// 4, and excluding 0, 2 and 3 leaves 1 or 4. If everything is excluded, startRange comes back
// although it is itself excluded.
int QuestManager::GiveMeANumber(const std::set<int>& exclude, int startRange, int endRange) {
  std::vector<int> candidates;
  for (int v = startRange; v < startRange + endRange; ++v)
    if (!exclude.count(v)) candidates.push_back(v);
  if (candidates.empty()) return startRange;
  return candidates[Random::Range(0, static_cast<int>(candidates.size()))];
}

void QuestManager::UpdateSideQuestRewardProcess() {
  const int c = Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS();
  if (c + 1 >= kRewardEvery)
    UIManager::Instance()->OpenRewardPopup(RewardTitle::Reward,
                                           {Reward(RewardType::Fish, kSideQuestRewardFish, -1)});
  // The saved count is not reset here and can pass kRewardEvery, so the shown value is capped.
  Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS(c + 1);
  SetSideQuestRewardProcessText(std::min(c + 1, kRewardEvery));
}

void QuestManager::SetSideQuestRewardProcessText(int value) {
  if (Text* t = sideQuestProcessText.Get()) {
    std::string text = kRewardProcessFormat;
    // kRewardProcessFormat must contain {0}, as replace() throws on the position find() returns
    // for no match.
    text.replace(text.find("{0}"), 3, std::to_string(value));
    t->SetText(text);
  }
}

void QuestManager::ReportQuestType(QuestType type) {
  ReportQuests([type](const QuestData& q) { return q.questType == type; });
}

// ---- Texts ------------------------------------------------------------------------------------

void QuestManager::OnEnable() {
  strings_.Enable(this, [this] { return LoadStrings(); });
}

void QuestManager::OnDisable() { strings_.Disable(); }

Routine QuestManager::LoadStrings() {
  // Sized before the wait, because ApplyStrings() fills as many texts as the lists hold. On a
  // reload resize() keeps the old texts, which the relabelling needs.
  mainQuestContentData.resize(mainQuestData.size());
  sideQuestContentData.resize(sideQuestData.size());
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) { ApplyStrings(table); });
}

void QuestManager::ApplyStrings(const StringTable& table) {
  const int n = Prefs::CURRENT_MAIN_QUEST();
  for (int j = 0; j < static_cast<int>(mainQuestContentData.size()); ++j) {
    const bool sleep = std::find(std::begin(kSleepPositions), std::end(kSleepPositions), j) !=
                       std::end(kSleepPositions);
    const std::string before = mainQuestContentData[j];
    mainQuestContentData[j] = LocalizedStrings::GetLocalizedString(
        table, sleep ? kSleepContentKey : kMainContentKey + std::to_string(j));
    // While a completed quest's card animates, the saved position is already the next quest's.
    if (j == n && started && !completing_) {
      SetMainCard(false);
      UIManager::Instance()->RelabelObjective(before, mainQuestContentData[j]);
    }
  }
  for (int i = 0; i < static_cast<int>(sideQuestContentData.size()); ++i)
    sideQuestContentData[i] =
        LocalizedStrings::GetLocalizedString(table, kSideContentKey + std::to_string(i));
  ShowSideLines();
  throwThingString = LocalizedStrings::GetLocalizedString(table, kThrowThingKey);
  // Comes last, because the visit shows texts filled in above. A later reload of the strings
  // reaches this call too, and the started flag makes it return at once.
  StartQuest();
}

// ---- The visit and its cut scenes -------------------------------------------------------------

void QuestManager::Start() {
  // The two events close the main quest loop: the meter reports progress, and the card asks for
  // the next quest. The flag keeps a second call from adding the listeners again, which would
  // count each of the meter's reports double.
  if (wired_) return;
  wired_ = true;
  if (UIMainQuest* card = mainQuest.Get())
    card->OnNextMainQuest.Add(this, &QuestManager::GetMainQuest);
  if (UIMakeDoduzeAngry* meter = uiMakeDoduzeAngry.Get())
    meter->OnMainQuestProgress.Add(this, &QuestManager::UpdateMainQuestProcess);
}

void QuestManager::StartQuest() {
  if (started) return;
  started = true;
  // The reward progress shows from the start of the visit, not only after a completion.
  SetSideQuestRewardProcessText(std::min(Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS(), kRewardEvery));
  const int n = Prefs::CURRENT_MAIN_QUEST();
  UIManager* ui = UIManager::Instance();
  if (n != 0) {
    ui->SetActiveCanvas(true);
    if (GameObject* tab = ui->QuestTab.Get()) tab->SetActive(true);
  }
  if (SceneDataPass* pass = SceneDataPass::InstanceIfExists(); pass && pass->IsPlayZudeRuzevMode) {
    if (Button* hint = ui->hintButton.Get()) hint->gameObject()->SetActive(false);
    PlayZudeRuzevMode();
  } else {
    // Called before the opening cut scene too, as the end action below shows the text of
    // currentQuestData.
    GetMainQuest();
    if (n != 0) {
      InitSideQuest({});
      ui->PlayObjective(TextAt(mainQuestContentData, currentQuestData.QuestID));
    } else {
      Ref<QuestManager> self(this);
      OnEndCutSceneAction = [self] {
        QuestManager* qm = self.Get();
        UIManager* hud = UIManager::InstanceIfExists();
        if (!qm || !hud) return;
        if (GameObject* tutorial = hud->tutorial.Get()) tutorial->SetActive(true);
        hud->PlayObjective(TextAt(qm->mainQuestContentData, qm->currentQuestData.QuestID));
      };
      PlayCutScene(kOpeningCutScene);
    }
  }
  if (Button* skip = skipButton.Get()) skip->onClick.Add(this, &QuestManager::OnSkipButtonClick);
}

void QuestManager::PlayCutScene(int id) {
  // OnEndCutScene() reads both values, and the branch for a missing scene calls it from inside
  // this method, so they are set first.
  cutSceneID = id;
  playingCutScene_ = true;
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->StopShowInter();
  GameManager* gm = GameManager::Instance();
  gm->SetCamCutScene(true);
  UIManager::Instance()->SetActiveCanvas(false);
  CutScene* scene =
      id >= 0 && id < static_cast<int>(listCutScene.size()) ? listCutScene[id].Get() : nullptr;
  if (!scene) {
    // Without its cut scene the quest still goes on: hand the screen straight back.
    Log::Error("QuestManager on '", gameObject()->name, "': listCutScene has no cut scene ", id);
    OnEndCutScene();
    return;
  }
  // Activated before it plays: CutScene::Awake() connects the skip button and the end signal, and
  // without them the scene would not hand back.
  scene->gameObject()->SetActive(true);
  scene->PlayCutScene();
  if (Doduze* doduze = ShownDoduze()) doduze->StopAction();
}

Routine QuestManager::IEPlayCutScene(int id, std::function<void()> callback) {
  co_await WaitForEndOfFrame();
  // Queued after the wait, so a cut scene that ends in the meantime does not run this callback.
  AddEndCutSceneAction(std::move(callback));
  PlayCutScene(id);
}

void QuestManager::AddEndCutSceneAction(std::function<void()> action) {
  if (!action) return;
  if (!OnEndCutSceneAction) {
    OnEndCutSceneAction = std::move(action);
    return;
  }
  // Actions chain in the order added: with A stored, adding B and then C runs A, B, C. The old
  // action is moved into the new one before the assignment replaces it.
  OnEndCutSceneAction = [first = std::move(OnEndCutSceneAction), then = std::move(action)] {
    first();
    then();
  };
}

void QuestManager::OnEndCutScene() {
  // The skip button and the timeline's end can both arrive; the first one hands back.
  if (!playingCutScene_) return;
  playingCutScene_ = false;
  if (cutSceneID >= 0 && cutSceneID < static_cast<int>(listCutScene.size()))
    if (CutScene* scene = listCutScene[cutSceneID].Get()) scene->gameObject()->SetActive(false);
  GameManager::Instance()->SetCamCutScene(false);
  Ref<QuestManager> self(this);
  auto handBack = [self] {
    QuestManager* qm = self.Get();
    if (!qm) return;
    UIManager::Instance()->SetActiveCanvas(true);
    GameManager::Instance()->SetActivePlayerControl(true);
    // Taken out and cleared before it runs, so an action that stores a new one, for instance to
    // start another cut scene, does not lose it.
    std::function<void()> action = std::move(qm->OnEndCutSceneAction);
    qm->OnEndCutSceneAction = nullptr;
    if (action) action();
    // Looked up after the action, which may have shown or hidden her.
    if (Doduze* doduze = ShownDoduze()) doduze->RandomActions();
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->AutoShowInter(false);
  };
  FadeBack(std::move(handBack));
}

void QuestManager::FadeBack(std::function<void()> handBack) {
  // With a fade the callback is left to it; without one it runs before FadeBack() returns, so
  // callers do nothing after this call.
  if (BlackBG* fade = black.Get()) {
    fade->OnStopBlackAction = std::move(handBack);
    fade->PlayBlackBG();
  } else {
    handBack();
  }
}

// Shows the game's object and clears the stage for it, but does not start play; that is left to
// MiniGame's own Play methods.
void QuestManager::PlayMiniGame(int id) {
  HC_CHECK(id >= 0 && id <= static_cast<int>(MiniGameType::ZudeRuzev), "mini game ", id,
           " is not a MiniGameType");
  MiniGame* game = id < static_cast<int>(listMiniGame.size()) ? listMiniGame[id].Get() : nullptr;
  if (!game) {
    // The scene does not hold this game: play goes on in the house.
    Log::Warning("PlayMiniGame: the scene has no mini game ", id);
    return;
  }
  isPlayingMiniGame = true;
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->StopShowInter();
  miniGameId = id;
  GameManager::Instance()->SetCamCutScene(true);
  UIManager::Instance()->SetActiveCanvas(false);
  game->gameObject()->SetActive(true);
  if (Doduze* doduze = ShownDoduze()) doduze->StopAction();
}

void QuestManager::OnEndMiniGame() {
  if (miniGameId >= 0 && miniGameId < static_cast<int>(listMiniGame.size()))
    if (MiniGame* game = listMiniGame[miniGameId].Get()) game->gameObject()->SetActive(false);
  GameManager::Instance()->SetCamCutScene(false);
  Ref<QuestManager> self(this);
  FadeBack([self] {
    QuestManager* qm = self.Get();
    if (!qm) return;
    UIManager::Instance()->SetActiveCanvas(true);
    GameManager::Instance()->SetActivePlayerControl(true);
    // Doduze is back at her business before the end action runs.
    if (Doduze* doduze = ShownDoduze()) doduze->RandomActions();
    std::function<void()> action = std::move(qm->OnEndMiniGameAction);
    qm->OnEndMiniGameAction = nullptr;
    if (action) action();
    // Cleared after the action, so code that runs in the action still sees a mini game in
    // progress.
    qm->isPlayingMiniGame = false;
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->AutoShowInter(false);
  });
}

void QuestManager::PlayZudeRuzevMode() {
  nightBegun_ = true;
  GameManager* gm = GameManager::Instance();
  // A night begun inside the main house darkens the house as the chapter does from the start.
  if (SceneDataPass* pass = SceneDataPass::InstanceIfExists();
      !pass || !pass->IsPlayZudeRuzevMode) {
    if (Ambience::SwitchTo(TimeOfDay::Night))
      SoundManager::Instance()->PlayMusic(SoundNames::MusicNight);
  }
  if (GameObject* her = gm->doduze.Get()) her->SetActive(false);
  Ref<QuestManager> self(this);
  // After cut scene 9: the task on the banner, Doduze halted, and the night's countdown.
  OnEndCutSceneAction = [self] {
    QuestManager* qm = self.Get();
    if (!qm) return;
    UIManager::Instance()->PlayObjective(qm->throwThingString);
    // She was hidden above, so ShownDoduze() would give null; her component is reached through the
    // scene object instead.
    if (const GameManager* game = GameManager::InstanceIfExists())
      if (GameObject* her = game->doduze.Get())
        if (Doduze* doduze = her->GetComponent<Doduze>()) doduze->StopAction();
    constexpr int night = static_cast<int>(MiniGameType::ZudeRuzev);
    MiniGame* game =
        night < static_cast<int>(qm->listMiniGame.size()) ? qm->listMiniGame[night].Get() : nullptr;
    if (!game) {
      Log::Warning("PlayZudeRuzevMode: the scene has no mini game ", night);
      return;
    }
    game->PlayWithTimeLimit();
  };
  PlayCutScene(kZudeRuzevCutScene);
}

void QuestManager::ShowPopupNewMode() { StartCoroutine(IEWaitShowPopupNewMode()); }

Routine QuestManager::IEWaitShowPopupNewMode() {
  co_await WaitForSeconds(kNewModeDelay);
  // Asked after the delay, since the quest position or the night may have changed during it.
  if (OffersNewMode()) UIManager::Instance()->ToggleUI(UIType::NewMode, true);
}

bool QuestManager::OffersNewMode() const {
  const int n = Prefs::CURRENT_MAIN_QUEST();
  // Positions 0 and 1 are too early. At kParrotQuest the offer waits until the duel is saved as
  // complete, and a night begun or already survived ends it.
  return !nightBegun_ && !Prefs::SAVE_COMPLETE_HOME_ALONE_MODE() && n > 1 &&
         (n != kParrotQuest ||
          Prefs::GET_COMPLETE_MINIGAME(static_cast<int>(MiniGameType::AttackParrot)));
}

void QuestManager::ReplayMiniGameAfter1s() { StartCoroutine(IEReplay()); }

Routine QuestManager::IEReplay() {
  co_await WaitForSeconds(kReplayDelay);
  // miniGameId is the game PlayMiniGame() last opened, since a failed lookup there returns before
  // changing it.
  PlayMiniGame(miniGameId);
}

void QuestManager::Describe(Fields<QuestManager>& f) {
  f.Add("mainQuestData", &QuestManager::mainQuestData)
      .Add("sideQuestData", &QuestManager::sideQuestData)
      .Add("mainQuest", &QuestManager::mainQuest)
      .Add("uiMakeDoduzeAngry", &QuestManager::uiMakeDoduzeAngry)
      .Add("questParent", &QuestManager::questParent)
      .Add("uiSideQuestParent", &QuestManager::uiSideQuestParent)
      .Add("uiSideQuestTemplate", &QuestManager::uiSideQuestTemplate)
      .Add("sideQuestProcessText", &QuestManager::sideQuestProcessText)
      .Add("activeWhenReachMissionObject", &QuestManager::activeWhenReachMissionObject)
      .Add("listCutScene", &QuestManager::listCutScene)
      .Add("listMiniGame", &QuestManager::listMiniGame)
      .Add("black", &QuestManager::black)
      .Add("skipButton", &QuestManager::skipButton)
      .Method("UpdateMainQuestProcess", &QuestManager::UpdateMainQuestProcess)
      .Method("UpdateSideQuestProcess", &QuestManager::UpdateSideQuestProcess)
      .Method("GetMainQuest", &QuestManager::GetMainQuest)
      .Method("OnSkipButtonClick", &QuestManager::OnSkipButtonClick)
      .Method("PlayCutScene", &QuestManager::PlayCutScene)
      .Method("OnEndCutScene", &QuestManager::OnEndCutScene)
      .Method("PlayMiniGame", &QuestManager::PlayMiniGame)
      .Method("OnEndMiniGame", &QuestManager::OnEndMiniGame)
      .Method("ReplayMiniGameAfter1s", &QuestManager::ReplayMiniGameAfter1s)
      .Method("PlayZudeRuzevMode", &QuestManager::PlayZudeRuzevMode)
      .Method("ShowPopupNewMode", &QuestManager::ShowPopupNewMode);
}

}  // namespace hc
