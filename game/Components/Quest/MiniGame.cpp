/*
 * Runs one timed or open-ended game from start to verdict. Begin() claims the single playing slot,
 * wakes the participants and gives them a progress callback; Update() then steps them while a
 * countdown coroutine may run beside it. The game ends when the count reaches the target, through
 * Complete(), or when the time is used up, through TimeOut(). Both call Stop() first, which gives
 * the HUD, the cat and the ads back, and then settle the result by type, with a side-quest report
 * or a closing cut scene.
 */
#include "game/Components/Quest/MiniGame.h"

#include "engine/core/Check.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/GameManager.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/Utils.h"

namespace hc {
namespace {

const MiniGame::Preset* PresetOf(MiniGameType type) {
  switch (type) {
    case MiniGameType::Mouse:
      return &MiniGame::kMousePreset;
    case MiniGameType::MoleLover:
      return &MiniGame::kMoleLoverPreset;
    case MiniGameType::ZudeRuzev:
      return &MiniGame::kZudeRuzevPreset;
    case MiniGameType::AttackParrot:
      break;
  }
  return nullptr;
}

void SetQuestTabActive(bool active) {
  if (UIManager* ui = UIManager::InstanceIfExists())
    if (GameObject* tab = ui->QuestTab.Get()) tab->SetActive(active);
}

void SetHudActive(bool active) {
  if (UIManager* ui = UIManager::InstanceIfExists()) ui->SetActiveCanvas(active);
}

void SetCatControl(bool active) {
  if (GameManager* gm = GameManager::InstanceIfExists()) gm->SetActivePlayerControl(active);
}

void SetPlayingMiniGame(bool playing) {
  if (QuestManager* qm = QuestManager::InstanceIfExists()) qm->isPlayingMiniGame = playing;
}

// Hides Doduze and opens the night-over popup: how both ends of the night hand over.
void CloseTheNight() {
  // She is hidden before QuestManager looks for a shown Doduze to set going again, so she stays
  // idle behind the popup.
  if (GameManager* gm = GameManager::InstanceIfExists())
    if (GameObject* doduze = gm->doduze.Get()) doduze->SetActive(false);
  if (UIManager* ui = UIManager::InstanceIfExists()) ui->ToggleUI(UIType::CompleteZudeRuzev, true);
}

void PlayClosingCutScene(int id, std::function<void()> action) {
  QuestManager* qm = QuestManager::InstanceIfExists();
  if (!qm) {
    Log::Error("MiniGame: there is no QuestManager to play cut scene ", id);
    return;
  }
  // Set before the cut scene starts, because a missing scene ends at once and, without a fade,
  // runs the action before PlayCutScene() returns. An action still pending is replaced.
  qm->OnEndCutSceneAction = std::move(action);
  qm->PlayCutScene(id);
}

}  // namespace

MiniGame* MiniGame::Playing() {
  for (MiniGame* game : FindObjectsOfType<MiniGame>(true))
    if (game->isPlaying) return game;
  return nullptr;
}

bool MiniGame::Begin() {
  HC_CHECK_V(!isPlaying, false, gameObject()->name, " is already playing");
  // One mini game at a time: a second one would share the cat, the HUD and the camera.
  if (MiniGame* other = Playing()) {
    Log::Warning("MiniGame: ", other->gameObject()->name, " is playing; ", gameObject()->name,
                 " does not start");
    return false;
  }
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->StopShowInter();
  // Set before the participants start, since OnUpdateMiniGame() ignores reports and Update() steps
  // nobody while it is false.
  isPlaying = true;
  SetPlayingMiniGame(true);
  if (GameManager* gm = GameManager::InstanceIfExists()) gm->RemoveAllHighlight();
  if (GameObject* view = gameView.Get()) view->SetActive(true);
  // The callback stays with the participants after the run, so it holds a Ref and checks it rather
  // than a bare this pointer.
  Ref<MiniGame> self(this);
  for (const Ref<MiniGameObject>& ref : listMiniGameObject) {
    MiniGameObject* participant = ref.Get();
    if (!participant) continue;
    participant->gameObject()->SetActive(true);
    participant->StartAction();
    participant->OnUpDateAction = [self] {
      if (MiniGame* game = self.Get()) game->OnUpdateMiniGame();
    };
  }
  return true;
}

void MiniGame::Play() { Begin(); }

void MiniGame::PlayWithTimeLimit() {
  if (const Preset* preset = PresetOf(type))
    PlayWithTimeLimit(preset->title, preset->timeLimit, preset->target);
}

void MiniGame::PlayWithTimeLimit(const std::string& title, int timeLimit, int target) {
  // Both counts are set before Begin(), because the participants start inside it and a callback
  // left from an earlier game may report during StartAction(). The old values are kept for a
  // refused start.
  const int count = currentCount;
  const int wanted = targetCount;
  targetCount = target;
  currentCount = 0;
  if (!Begin()) {
    currentCount = count;  // a refused start leaves the last game's result as it was
    targetCount = wanted;
    return;
  }
  if (type == MiniGameType::Mouse) {
    // The cat runs after the mice: its control and the HUD come back.
    SetCatControl(true);
    SetHudActive(true);
  }
  SetQuestTabActive(false);
  SetTimerActive(true);
  if (MiniGameCanvasTimer* canvas = timer.Get())
    if (Text* t = canvas->title.Get()) t->SetText(title);
  corCountDown = StartCoroutine(IECountdown(timeLimit));
}

Routine MiniGame::IECountdown(int timeLimit) {
  MiniGameCanvasTimer* canvas = timer.Get();
  // With a limit of 0 or less the loop is skipped and the time-out follows directly, so the
  // division below never sees zero.
  remainingTime = timeLimit;
  if (canvas && canvas->timerText) canvas->timerText->SetText(Utils::SecondToMinute(timeLimit));
  if (canvas && canvas->timerFillImage) canvas->timerFillImage->fillAmount = 1.f;
  while (remainingTime > 0) {
    co_await WaitForSeconds(1.f);  // game time: a popup at time scale 0 holds the countdown
    --remainingTime;
    // Fetched again after each wait, as the canvas may have gone in that second.
    canvas = timer.Get();
    if (canvas && canvas->timerText)
      canvas->timerText->SetText(Utils::SecondToMinute(remainingTime));
    // For a limit of 60, 45 seconds left gives a fill of 0.75.
    if (canvas && canvas->timerFillImage)
      canvas->timerFillImage->fillAmount =
          static_cast<float>(remainingTime) / static_cast<float>(timeLimit);
  }
  corCountDown = {};  // this routine ends here; the stop must not stop it again
  TimeOut();
}

void MiniGame::TimeOut() {
  // Stop() leaves currentCount alone, so the mission check below still reads the final score.
  Stop();
  switch (type) {
    case MiniGameType::MoleLover:
      CheckMission(QuestType::Mole);
      break;
    case MiniGameType::ZudeRuzev:
      SetParticipantsActive(false);
      // Comes after Stop(), which shows the HUD; the cut scene hides it again. The save is written
      // in the end action, so the night counts as survived once the cut scene has ended or been
      // skipped.
      PlayClosingCutScene(kNightSurvivedCutScene, [] {
        Prefs::SAVE_COMPLETE_HOME_ALONE_MODE(true);
        CloseTheNight();
      });
      break;
    case MiniGameType::Mouse:  // a hunt lost on time reports nothing
    case MiniGameType::AttackParrot:
      break;
  }
  // Stop() does not touch the timer canvas, so it is hidden here whatever the type.
  SetTimerActive(false);
}

void MiniGame::OnUpdateMiniGame() {
  // Callbacks stay with the participants after a stop: a mouse caught once the hunt is over
  // counts for nothing.
  if (!isPlaying) return;
  ++currentCount;
  if (MiniGameCanvasTimer* canvas = timer.Get(); canvas && canvas->scoreText) {
    std::string text = kScoreFormat;
    // A count of 2 and a target of 3 become "2/3". The format must keep both marks, as replace()
    // throws when find() finds nothing.
    text.replace(text.find("{0}"), 3, std::to_string(currentCount));
    text.replace(text.find("{1}"), 3, std::to_string(targetCount));
    canvas->scoreText->SetText(text);
    if (Image* fill = canvas->scoreFillImage.Get())
      fill->fillAmount = targetCount > 0 ? static_cast<float>(currentCount) / targetCount : 0.f;
  }
  // A target of -1 turns this test off and leaves the ending to the clock; with 3, the third
  // report completes the game.
  if (targetCount != -1 && currentCount >= targetCount) Complete();
}

void MiniGame::CheckMission(QuestType questType) {
  QuestManager* qm = QuestManager::InstanceIfExists();
  if (!qm) return;
  // A quest matches when the score reaches its own target: a score of 12 fits quests asking for 10
  // or 12, but not 15.
  const int count = currentCount;
  qm->ReportSideQuests([questType, count](const QuestData& q) {
    return q.questType == questType && count >= q.target;
  });
}

void MiniGame::Stop() {
  // A stop from outside ends the countdown too, so no time-out follows it later.
  if (corCountDown) StopCoroutine(corCountDown);
  corCountDown = {};
  // Lowered before the participants stop, so a report made in StopAction() or ResetAction() does
  // not count.
  isPlaying = false;
  for (const Ref<MiniGameObject>& ref : listMiniGameObject)
    if (MiniGameObject* participant = ref.Get()) {
      participant->StopAction();
      participant->ResetAction();
    }
  if (GameObject* view = gameView.Get()) view->SetActive(false);
  SetQuestTabActive(true);
  SetHudActive(true);
  SetCatControl(true);
  SetPlayingMiniGame(false);
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->AutoShowInter(false);
  // Invoked last, when the HUD, the cat control and the quest flag are already restored for the
  // listeners.
  OnStopCallback.Invoke();
}

void MiniGame::Complete() {
  // May run inside a participant's own UpdateAction(), since its report leads here; Stop() then
  // resets that participant before its step returns.
  Stop();
  switch (type) {
    case MiniGameType::ZudeRuzev:
      SetTimerActive(false);
      SetParticipantsActive(false);
      // Five thefts end the night early; it is not recorded as survived.
      PlayClosingCutScene(kNightLostCutScene, CloseTheNight);
      break;
    case MiniGameType::Mouse:
      if (GameObject* screen = canvasComplete.Get()) screen->SetActive(true);
      SetTimerActive(false);
      CheckMission(QuestType::Mouse);
      break;
    case MiniGameType::MoleLover:
    case MiniGameType::AttackParrot:
      break;
  }
}

void MiniGame::Update() {
  // A participant may end the game in its step; the rest then wait for the next game.
  for (size_t i = 0; isPlaying && i < listMiniGameObject.size(); ++i)
    if (MiniGameObject* participant = listMiniGameObject[i].Get()) participant->UpdateAction();
}

void MiniGame::SetTimerActive(bool active) {
  if (MiniGameCanvasTimer* canvas = timer.Get()) canvas->gameObject()->SetActive(active);
}

void MiniGame::SetParticipantsActive(bool active) {
  for (const Ref<MiniGameObject>& ref : listMiniGameObject)
    if (MiniGameObject* participant = ref.Get()) participant->gameObject()->SetActive(active);
}

void MiniGame::OnPlayButtonClick() {
  if (GameObject* screen = canvasStart.Get()) screen->SetActive(false);
  PlayWithTimeLimit();
}

void MiniGame::OnBackButtonClick() {
  if (GameObject* screen = canvasStart.Get()) screen->SetActive(false);
  SetHudActive(true);
  SetCatControl(true);
}

void MiniGame::OnContinueButtonClick() {
  if (GameObject* screen = canvasComplete.Get()) screen->SetActive(false);
}

// The casts pick the overloads without arguments, as the name PlayWithTimeLimit alone is
// ambiguous.
void MiniGame::Describe(Fields<MiniGame>& f) {
  f.Add("type", &MiniGame::type)
      .Add("timer", &MiniGame::timer)
      .Add("canvasStart", &MiniGame::canvasStart)
      .Add("canvasComplete", &MiniGame::canvasComplete)
      .Add("gameView", &MiniGame::gameView)
      .Add("listMiniGameObject", &MiniGame::listMiniGameObject)
      .Add("OnStopCallback", &MiniGame::OnStopCallback)
      .Method("Play", static_cast<void (MiniGame::*)()>(&MiniGame::Play))
      .Method("PlayWithTimeLimit", static_cast<void (MiniGame::*)()>(&MiniGame::PlayWithTimeLimit))
      .Method("Stop", &MiniGame::Stop)
      .Method("OnPlayButtonClick", &MiniGame::OnPlayButtonClick)
      .Method("OnBackButtonClick", &MiniGame::OnBackButtonClick)
      .Method("OnContinueButtonClick", &MiniGame::OnContinueButtonClick);
}

}  // namespace hc
