/*
 * Plays one timeline and gives the screen back to the quest flow afterwards. The skip button and
 * the timeline's end signal both lead to EndCutScene(), which resets the scene and then tells
 * QuestManager. Awake() makes those connections, so the object has to be activated before its
 * first play.
 */
#include "game/Components/Quest/CutScene.h"

#include "engine/data/Fields.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

void CutScene::Awake() {
  // Cut scenes sit hidden until played, so they are wired when first shown, before any play.
  if (wired_) return;
  wired_ = true;
  if (Button* skip = skipButton.Get()) skip->onClick.Add(this, &CutScene::OnSkipButtonClick);
  if (PlayableDirector* director = timeLine.Get())
    director->OnSignal(kEndSignal).Add(this, &CutScene::EndCutScene);
  else
    Log::Error("CutScene on '", gameObject()->name, "': no timeline to play");
}

void CutScene::PlayCutScene() {
  // Resetting first lets a replay begin at time zero even when the last run was left midway.
  StopCutScene();
  if (PlayableDirector* director = timeLine.Get()) director->Play();
}

void CutScene::StopCutScene() {
  if (PlayableDirector* director = timeLine.Get()) {
    director->SetTime(0.0);
    director->Stop();
    // Evaluated after the rewind, so the objects take the poses of time 0 and not those of the
    // moment it stopped.
    director->Evaluate();
  }
  for (const Ref<GameObject>& o : activeAfterObject)
    if (GameObject* g = o.Get()) g->SetActive(true);
}

void CutScene::OnSkipButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Click();
  EndCutScene();
}

void CutScene::EndCutScene() {
  StopCutScene();
  QuestManager::Instance()->OnEndCutScene();
}

void CutScene::Describe(Fields<CutScene>& f) {
  f.Add("timeLine", &CutScene::timeLine)
      .Add("skipButton", &CutScene::skipButton)
      .Add("activeAfterObject", &CutScene::activeAfterObject)
      .Method("PlayCutScene", &CutScene::PlayCutScene)
      .Method("StopCutScene", &CutScene::StopCutScene)
      .Method("OnSkipButtonClick", &CutScene::OnSkipButtonClick);
}

}  // namespace hc
