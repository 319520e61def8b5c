#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hc {

// One side-quest line: its text with progress, the tick, and the shrink once it is done.
class UISideQuest : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UISideQuest>& f);
  Ref<Text> sideQuestText;
  Ref<GameObject> sideQuestTick;
  std::string content;
  Ref<RectTransform> _rectTransform;  // found on first use
  Ref<RectTransform> _parentRect;     // found on first use
  float spawnTime = 0.3f;

  // The placeholder a quest text carries for its target count.
  static constexpr const char* kTargetPlaceholder = "{target}";
  static constexpr float kSpawnFromScale = 0.4f;
  static constexpr float kShownDuration = 1.f;  // game seconds the ticked line stays
  static constexpr float kShrinkDuration = 1.f;

  void SetContent(const std::string& content);
  void SetProcess(int process, int total);
  void Complete();

 protected:
  void OnEnable() override;

 private:
  Routine IEDisappear();
  RectTransform* rectTransform();
  RectTransform* parentRect();
};

}  // namespace hc
