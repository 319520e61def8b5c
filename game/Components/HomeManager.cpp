/*
 * Runs the home screen from its loading bar to the start of a chapter. Start fills the counters,
 * hooks up the buttons and starts IEloading, which ends in HomeReady, directly or after an
 * app-open ad. LoadStrings works apart from that and redraws the selected chapter once its titles
 * are in. Play stores the mode in SceneDataPass, where GameManager reads it, and uses IEloading
 * again to hold back the scene switch. The flag showAppOpenAdsFirst decides both the length of the
 * first bar and whether an ad may show.
 */
#include "game/Components/HomeManager.h"

#include "engine/anim/Tween.h"
#include "engine/core/Check.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiSystem.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/SceneDataPass.h"
#include "game/Core/Observer.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Utils/Prefs.h"

namespace hc {

void HomeManager::OnEnable() {
  strings_.Enable(this, [this] { return LoadStrings(); });
}

void HomeManager::OnDisable() { strings_.Disable(); }

// The callback sizes the list to chapterName and keeps its order, so one index serves both.
// SetChapter then redraws the selected chapter, which may have been shown without a title before
// the table arrived.
Routine HomeManager::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    chapterNameLocalize.assign(chapterName.size(), std::string());
    for (size_t i = 0; i < chapterName.size(); ++i)
      chapterNameLocalize[i] = GetLocalizedString(table, chapterName[i]);
    SetChapter(selectedChapter);
  });
  // A failed load leaves titles empty: the picker keeps working without them.
  if (chapterNameLocalize.size() != chapterName.size())
    chapterNameLocalize.assign(chapterName.size(), std::string());
}

std::string HomeManager::GetLocalizedString(const StringTable& table,
                                            const std::string& entryName) {
  return LocalizedStrings::GetLocalizedString(table, entryName);
}

void HomeManager::Start() {
  SoundManager::Instance()->PlayMusic(SoundNames::MusicHome);
  if (Text* t = fishText.Get()) t->SetText(std::to_string(Prefs::SAVE_FISH()));
  if (Text* t = keyText.Get()) t->SetText(std::to_string(Prefs::SAVE_KEY()));
  if (Button* b = settingButton.Get()) b->onClick.Add(this, &HomeManager::OnSettingButtonClick);
  if (Button* b = shopButton.Get()) b->onClick.Add(this, &HomeManager::OnShopButtonClick);
  if (Button* b = backButton.Get()) b->onClick.Add(this, &HomeManager::OnBackButtonClick);
  if (Button* b = nextButton.Get()) b->onClick.Add(this, &HomeManager::OnNextButtonClick);
  if (Button* b = playButton.Get()) b->onClick.Add(this, &HomeManager::OnPlayButtonClick);
  if (ManagerAds* ads = ManagerAds::Reach("HomeManager")) ads->homeAdsNotReady = adsNotReady;
  StartCoroutine(IEloading([this] { HomeReady(); }, true));
  Observer::Instance()->AddObserver(ObserverKey::FishChange,
                                    Observer::CallBackObserver(this, &HomeManager::OnFishChange));
  listening_ = true;
}

// The flag must not be set before this point: IEloading has to read it as false both when it picks
// the 8 s wait and when it decides on the ad.
void HomeManager::HomeReady() {
  showAppOpenAdsFirst = true;
  if (GameObject* home = homeObject.Get()) home->SetActive(true);
  if (ManagerAds* ads = ManagerAds::Reach("HomeManager"); ads && ads->showBanner)
    ads->LoadBannerAd();
}

void HomeManager::OnDestroy() {
  GameSingleton<HomeManager>::OnDestroy();
  if (SoundManager* sound = SoundManager::InstanceIfExists()) sound->StopMusic();
  // Start may not have run, for instance on an object that was never active; listening_ limits the
  // removal to a registration that was made. The observer is built from the same object and method
  // as in Start, so the bus can match it.
  if (listening_)
    if (Observer* bus = Observer::InstanceIfExists())
      bus->RemoveObserver(ObserverKey::FishChange,
                          Observer::CallBackObserver(this, &HomeManager::OnFishChange));
  listening_ = false;
}

// Chapters count from 1 and the lists from 0, so chapter 2 reads index 1. A number outside the
// range fails the check; a missing title only shows blank, and a missing picture leaves the old
// one.
void HomeManager::SetChapter(int chapter) {
  HC_CHECK(chapter >= 1 && chapter <= chapterCount(), "there is no chapter ", chapter,
           " (chapters 1 to ", chapterCount(), ")");
  const size_t index = static_cast<size_t>(chapter - 1);
  if (Text* t = chapterText.Get()) t->SetText(std::to_string(chapter));
  if (Text* t = chapterTitleText.Get())
    UpdateLocalize::SetText(
        *t, index < chapterNameLocalize.size() ? chapterNameLocalize[index] : std::string());
  if (Image* image = chapterImage.Get()) {
    if (index < listSpriteBG.size())
      image->sprite = listSpriteBG[index];
    else
      Log::Error("HomeManager on '", gameObject()->name,
                 "': listSpriteBG has no picture for chapter ", chapter);
  }
}

// The bar follows a timer, not real progress: elapsed grows by the fixed step, so 2 s into the 8 s
// load the fill is 2 / 8 = 0.25. The bar is looked up anew after each wait, as it may be gone by
// then.
Routine HomeManager::IEloading(std::function<void()> callback, bool showOpenAds) {
  if (GameObject* loading = LoadingObject.Get()) loading->SetActive(true);
  if (GameObject* home = homeObject.Get()) home->SetActive(false);
  float elapsed = 0.f;
  if (Image* bar = processBar.Get()) bar->fillAmount = 0.f;
  const float loadingTime = showOpenAds && !showAppOpenAdsFirst ? kFirstLoadSeconds : kLoadSeconds;
  while (elapsed < loadingTime) {
    co_await WaitForFixedUpdate();
    elapsed += Time::fixedDeltaTime;
    if (Image* bar = processBar.Get()) bar->fillAmount = elapsed / loadingTime;
  }
  // Before a scene switch the bar stays up until the new scene replaces it.
  if (!showOpenAds) {
    if (callback) callback();
    co_return;
  }
  ManagerAds* ads = ManagerAds::Reach("HomeManager");
  if (ads && ads->appOpenAd && ads->appOpenAd->CanShowAd() && !showAppOpenAdsFirst) {
    // The bar stays up under the app-open ad; the home screen comes once the ad is over.
    ads->onShowOpenAds.push_back(
        [self = Ref<HomeManager>(this), loading = LoadingObject, callback = std::move(callback)] {
          if (!self) return;  // the home scene is gone
          if (callback) callback();
          if (GameObject* bar = loading.Get()) bar->SetActive(false);
        });
    // Comes after the closure is in the list, so that an ad that ends at once still finds it.
    ads->ShowAppOpenAd();
    co_return;
  }
  // The home screen comes up before the bar goes, so there is no moment with neither.
  if (callback) callback();
  if (GameObject* loading = LoadingObject.Get()) loading->SetActive(false);
}

void HomeManager::OnSettingButtonClick() {
  SoundManager::Instance()->Click();
  if (GameObject* popup = popupSetting.Get()) popup->SetActive(true);
}

void HomeManager::OnShopButtonClick() {
  SoundManager::Instance()->Click();
  if (GameObject* popup = popupShop.Get()) popup->SetActive(true);
}

// Wraps from the first chapter to the last, and OnNextButtonClick the other way: with two
// chapters, 1 goes to 2 here and 2 goes to 1 there.
void HomeManager::OnBackButtonClick() {
  SoundManager::Instance()->Click();
  selectedChapter = selectedChapter <= 1 ? chapterCount() : selectedChapter - 1;
  SetChapter(selectedChapter);
}

void HomeManager::OnNextButtonClick() {
  SoundManager::Instance()->Click();
  selectedChapter = selectedChapter >= chapterCount() ? 1 : selectedChapter + 1;
  SetChapter(selectedChapter);
}

void HomeManager::OnPlayButtonClick() {
  SoundManager::Instance()->Click();
  if (asyncOperation) return;  // already on its way
  // With any other chapter number the flag keeps its last value.
  if (selectedChapter == 1 || selectedChapter == 2)
    SceneDataPass::Instance()->IsPlayZudeRuzevMode = selectedChapter == 2;
  asyncOperation = SceneManager::LoadSceneAsync(kGameSceneIndex);
  // Without an operation the member stays empty, so Play can be pressed again.
  if (!asyncOperation) return;
  // Holds the new scene back until IEloading has run its 3 s. The closure has its own shared
  // pointer, which keeps the operation alive until the switch is released.
  asyncOperation->allowSceneActivation = false;
  std::shared_ptr<AsyncOperation> operation = asyncOperation;
  StartCoroutine(IEloading([operation] { operation->allowSceneActivation = true; }, false));
}

void HomeManager::DoFlyFish(const Vector3& start, int fishCount, std::function<void()> callback) {
  FlyMoney* fly = flyMoney.Get();
  Transform* target = flyMoneyTarget.Get();
  if (!fly || !target) {
    Log::Error("HomeManager on '", gameObject()->name,
               "': no flying fish or no counter to land on");
    if (callback) callback();  // the reward still arrives
    return;
  }
  fly->DoFlyFish(start, target->position(), fishCount, std::move(callback), true);
}

// The payload is ignored and the count read from Prefs, so the sender of FishChange has to store
// the new total first.
void HomeManager::OnFishChange(const std::any&) {
  DOChangeText(fishText.Get(), std::to_string(Prefs::SAVE_FISH()));
}

// t is a plain pointer that is good only while the text lives, so the completion tests target
// before it touches t.
void HomeManager::DOChangeText(Text* text, std::string textSet) {
  if (!text) return;
  Transform* t = text->transform();
  Ref<Text> target(text);
  Tween::Scale(t, 1.4f, 0.2f).OnComplete([target, t, textSet] {
    Text* shown = target.Get();
    if (!shown) return;
    shown->SetText(textSet);
    Tween::Scale(t, 1.f, 0.2f);
  });
}

// chapterNameLocalize and asyncOperation are left out: they are filled at run time.
void HomeManager::Describe(Fields<HomeManager>& f) {
  f.Add("homeObject", &HomeManager::homeObject)
      .Add("LoadingObject", &HomeManager::LoadingObject)
      .Add("processBar", &HomeManager::processBar)
      .Add("fishText", &HomeManager::fishText)
      .Add("keyText", &HomeManager::keyText)
      .Add("settingButton", &HomeManager::settingButton)
      .Add("shopButton", &HomeManager::shopButton)
      .Add("popupSetting", &HomeManager::popupSetting)
      .Add("popupShop", &HomeManager::popupShop)
      .Add("backButton", &HomeManager::backButton)
      .Add("nextButton", &HomeManager::nextButton)
      .Add("playButton", &HomeManager::playButton)
      .Add("chapterText", &HomeManager::chapterText)
      .Add("chapterTitleText", &HomeManager::chapterTitleText)
      .Add("chapterImage", &HomeManager::chapterImage)
      .Add("listSpriteBG", &HomeManager::listSpriteBG)
      .Add("selectedChapter", &HomeManager::selectedChapter)
      .Add("chapterName", &HomeManager::chapterName)
      .Add("adsNotReady", &HomeManager::adsNotReady)
      .Add("flyMoney", &HomeManager::flyMoney)
      .Add("flyMoneyTarget", &HomeManager::flyMoneyTarget)
      .Method("OnSettingButtonClick", &HomeManager::OnSettingButtonClick)
      .Method("OnShopButtonClick", &HomeManager::OnShopButtonClick)
      .Method("OnBackButtonClick", &HomeManager::OnBackButtonClick)
      .Method("OnNextButtonClick", &HomeManager::OnNextButtonClick)
      .Method("OnPlayButtonClick", &HomeManager::OnPlayButtonClick);
}

}  // namespace hc
