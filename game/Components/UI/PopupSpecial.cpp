/*
 * Presents one special weapon and puts it on the cat when the rewarded ad reports back. The popup
 * is enabled first and then given its weapon through Init, which picks the picture and the clip by
 * the enum's number and starts LoadStrings; once the string table arrives, ShowDescription shows
 * the text that belongs to specialType. LoadStrings is also handed to strings_ for as long as the
 * popup is enabled, and the medium-rectangle ad follows the same enable and disable pair.
 */
#include "game/Components/UI/PopupSpecial.h"

#include "engine/data/Fields.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/VideoClipFile.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/GameManager.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Object/LoadableObject.h"  // NameOf
#include "game/Components/Player/Player.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

namespace {

// Each weapon's title and line in the table "Game"; the keys are the English texts.
struct WeaponText {
  SpecialType type;
  const char* title;
  const char* description;
};
// LoadStrings reads these rows by position (0 Gas, 1 Beehive, 2 GunElectric) and does not look at
// the type, so the order must stay. The texts are lookup keys: a changed letter here needs the
// same change in the table.
constexpr WeaponText kWeaponTexts[] = {
    {SpecialType::Gas, "Super Hot Sauce", "No one can stand this ultra hot Pepper Sause!"},
    {SpecialType::Beehive, "Bee Hive", "Release angry toxic bees!"},
    {SpecialType::GunElectric, "Electric Taser", "Stun Doduze with just a touch!"},
};

// Returns null when the list is shorter than the enum needs, so each caller chooses its fallback.
// The pointer refers into the list and is valid only until the list changes.
const std::string* Entry(const std::vector<std::string>& list, SpecialType type) {
  const auto index = static_cast<size_t>(type);
  return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

void PopupSpecial::Start() {
  BasePanel::Start();
  if (Button* b = grabButton.Get()) b->onClick.Add(this, &PopupSpecial::OnGrabButtonClick);
}

void PopupSpecial::OnEnable() {
  BasePanel::OnEnable();
  strings_.Enable(
      this, [this] { return LoadStrings(); }, false);
  ManagerAds* ads = ManagerAds::ins.Get();
  const bool mrec = ads && ads->BannerMRECLoaded;
  if (GameObject* place = adsPosObject.Get()) place->SetActive(mrec);
  if (mrec) ads->ShowMRecAds();
  // Runs after the ad's place was switched on or off, so the panel is laid out at once with or
  // without it.
  if (RectTransform* rt = mainRect.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void PopupSpecial::OnDisable() {
  strings_.Disable();
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->HideMRecAds();
}

std::string PopupSpecial::ClipFor(SpecialType type) const {
  const bool night = SceneDataPass::Instance()->IsPlayZudeRuzevMode;
  // The two sets do not back each other up: a weapon missing from the night list gives an empty
  // name even if the house list has a clip for it.
  const std::string* clip = Entry(night ? listClipTrom : listClip, type);
  return clip ? *clip : std::string();
}

void PopupSpecial::Init(SpecialType type) {
  // Stored first, because ShowDescription reads it when the strings arrive, which may be after
  // this method has returned.
  specialType = type;
  if (Image* picture = itemImage.Get()) {
    if (const std::string* sprite = Entry(listItemSprite, type))
      picture->sprite = *sprite;
    else
      Log::Warning("PopupSpecial on '", gameObject()->name, "': no picture for ", NameOf(type));
  }
  if (VideoPlayer* player = video.Get()) {
    const std::string clip = ClipFor(type);
    if (clip.empty()) {
      Log::Warning("PopupSpecial on '", gameObject()->name, "': no clip for ", NameOf(type));
      // Stopped so that the clip of the weapon shown before does not go on playing under this one.
      player->Stop();
    } else {
      player->SetClip(LoadVideoClip(AssetDirectory::Get() / (clip + ".json")));
      player->Play();
    }
  }
  StartCoroutine(LoadStrings());
}

// Fills all three texts, not just the shown one, so a later switch of weapon has its text ready.
// Each is the title, a line break and the description.
Routine PopupSpecial::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    auto text = [&table](const WeaponText& w) {
      return LocalizedStrings::GetLocalizedString(table, w.title) + "\n" +
             LocalizedStrings::GetLocalizedString(table, w.description);
    };
    gasTitle = text(kWeaponTexts[0]);
    beehiveTitle = text(kWeaponTexts[1]);
    gunElectricTitle = text(kWeaponTexts[2]);
    ShowDescription();
  });
}

void PopupSpecial::ShowDescription() {
  Text* description = weaponDescription.Get();
  if (!description) return;
  switch (specialType) {
    case SpecialType::Gas:
      description->SetText(gasTitle);
      break;
    case SpecialType::Beehive:
      description->SetText(beehiveTitle);
      break;
    case SpecialType::GunElectric:
      description->SetText(gunElectricTitle);
      break;
    case SpecialType::Cannon:
      return;  // the cannon has no text: the last one stays
  }
  if (auto* localize = description->GetComponent<UpdateLocalize>()) localize->UpdateTransform();
}

void PopupSpecial::OnGrabButtonClick() {
  SoundManager::Instance()->Click();
  ManagerAds* ads = ManagerAds::Reach("PopupSpecial");
  if (!ads) return;
  // The popup may be gone by the time the ad reports back, so the callback keeps a Ref and checks
  // it before touching any member.
  Ref<PopupSpecial> self(this);
  ads->ShowRewarded([self](bool) {
    PopupSpecial* popup = self.Get();
    if (!popup) return;
    if (Player* cat = GameManager::Instance()->player.Get()) {
      // The weapon in hand is taken off before the new one is equipped, so the offer replaces it.
      cat->UnEquipCurrentSpecialItem();
      cat->EquipSpecialItem(popup->specialType, true);
    } else {
      Log::Error("PopupSpecial on '", popup->gameObject()->name, "': the scene has no cat to take ",
                 NameOf(popup->specialType));
    }
    // Closes through ToggleUI and not OnCloseButtonClick, which would request the interstitial
    // meant for leaving without the weapon. This also runs when no cat was found, so the popup
    // does not stay open.
    UIManager::Instance()->ToggleUI(UIType::Special, false);
    if (ManagerAds* a = ManagerAds::ins.Get()) a->AutoShowInter(true);
  });
}

void PopupSpecial::OnCloseButtonClick() {
  // The null callback means nothing waits for the ad: the popup closes right after the request,
  // and also when there is no ads manager.
  if (ManagerAds* ads = ManagerAds::Reach("PopupSpecial")) ads->ShowInterstitial(nullptr);
  BasePanel::OnCloseButtonClick();
}

void PopupSpecial::Describe(Fields<PopupSpecial>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("grabButton", &PopupSpecial::grabButton)
      .Add("weaponDescription", &PopupSpecial::weaponDescription)
      .Add("itemImage", &PopupSpecial::itemImage)
      .Add("video", &PopupSpecial::video)
      .Asset("listClip", &PopupSpecial::listClip, AssetKind::Video)
      .Asset("listClipTrom", &PopupSpecial::listClipTrom, AssetKind::Video)
      .Add("adsPosObject", &PopupSpecial::adsPosObject)
      .Add("mainRect", &PopupSpecial::mainRect)
      .Asset("listItemSprite", &PopupSpecial::listItemSprite, AssetKind::Sprite)
      .Method("OnGrabButtonClick", &PopupSpecial::OnGrabButtonClick);
}

}  // namespace hc
