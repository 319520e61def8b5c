#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hc {

// The main-quest card: text with progress, the XP badge, and the completion animation. The quest
// system saves a completion before the card shows it; the card asks for the next quest once it
// has shrunk away.
class UIMainQuest : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UIMainQuest>& f);
  Ref<Text> mainQuestText;
  Ref<Text> EXPText;
  Ref<GameObject> tickObject;
  Ref<RectTransform> completedRT;  // the completed strip
  Ref<Transform> completedTextTf;  // the completed label
  Ref<RectTransform> _parentRect;  // the layout the card sits in (found on first use)
  std::string content;
  int exp = 0;
  float spawnTime = 0.3f;
  // Called once the completed card is gone: the quest system takes up the next main quest here.
  Event<> OnNextMainQuest;

  static constexpr float kSpawnFromScale = 0.4f;
  static constexpr float kCompleteGrowDuration = 0.5f;
  static constexpr float kShownDuration = 1.f;  // game seconds the completed card stays
  static constexpr float kShrinkDuration = 0.5f;
  static constexpr Vector2 kStripSize{240.f, 70.f};
  static constexpr Vector2 kStripCompletedSize{368.f, 60.f};

  void SetContent(const std::string& content, int exp);
  void SetProcess(int process, int total);
  void Complete();

 protected:
  void OnEnable() override;

 private:
  Routine IEDisappear();
  RectTransform* parentRect();
  // From Complete until the card has shrunk away. The HUD may be hidden meanwhile (the cat's fall
  // after Doduze's strike), which ends the card's routines: shown again, the card goes on.
  bool completed_ = false;
  bool shrinking_ = false;
};

}  // namespace hc
