#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/StringTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Components/UI/FlyMoney.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// The home scene: the loading bar, then the fish and key counters, the settings and shop buttons
// and the chapter picker; Play records the chapter and loads "Game" behind the bar.
class HomeManager : public GameSingleton<HomeManager> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<HomeManager>& f);

  static constexpr float kFirstLoadSeconds = 8.f;  // the first home load of a run
  static constexpr float kLoadSeconds = 3.f;       // every later load
  static constexpr int kGameSceneIndex = 1;
  static constexpr const char* kSceneName = "Home";

  // The first home load of this run has ended: later loads take 3 s and show no app-open ad.
  // The ad layer's flag: the home screen and the ad timer read the same one.
  static inline bool& showAppOpenAdsFirst = ManagerAds::showAppOpenAdsFirst;

  // Scene data.
  Ref<GameObject> homeObject;
  Ref<GameObject> LoadingObject;
  Ref<Image> processBar;
  Ref<Text> fishText, keyText;
  Ref<Button> settingButton, shopButton;
  Ref<GameObject> popupSetting, popupShop;
  Ref<Button> backButton, nextButton, playButton;
  Ref<Text> chapterText;
  Ref<Text> chapterTitleText;
  Ref<Image> chapterImage;
  std::vector<std::string> listSpriteBG;  // sprite names, one per chapter in chapter order
  int selectedChapter = 1;
  std::vector<std::string> chapterName = {"Dizu diz uradi", "Zude Ruzev"};
  std::vector<std::string> chapterNameLocalize;
  std::shared_ptr<AsyncOperation> asyncOperation;
  Ref<Animator> adsNotReady;
  Ref<FlyMoney> flyMoney;
  Ref<Transform> flyMoneyTarget;

  // Lets `fishCount` fish fly from `start` to the fish counter, then calls `callback` (the shop's
  // gift on this screen).
  void DoFlyFish(const Vector3& start, int fishCount, std::function<void()> callback);

  // Shows a chapter: its number, its title in the current language and its picture.
  void SetChapter(int chapter);
  Routine IEloading(std::function<void()> callback, bool showOpenAds);
  static std::string GetLocalizedString(const StringTable& table, const std::string& entryName);

  void OnSettingButtonClick();
  void OnShopButtonClick();
  void OnBackButtonClick();
  void OnNextButtonClick();
  void OnPlayButtonClick();

  void OnFishChange(const std::any& data);
  // Grows the text to 1.4 over 0.2 s, puts the new text on it and shrinks it back over 0.2 s.
  static void DOChangeText(Text* text, std::string textSet);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine LoadStrings();
  void HomeReady();
  int chapterCount() const { return static_cast<int>(chapterName.size()); }

  LocalizedStrings strings_;
  bool listening_ = false;
};

}  // namespace hc
