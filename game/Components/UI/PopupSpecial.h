#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Components/Object/SpecialType.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The special-weapon offer: the weapon's picture, its demonstration clip (one set for the house,
// one for the night), its localized title and line, and the medium-rectangle ad's place. Grab
// equips the weapon on the cat after a rewarded ad; closing without it brings the interstitial.
class PopupSpecial : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupSpecial>& f);
  Ref<Button> grabButton;
  Ref<Text> weaponDescription;
  Ref<Image> itemImage;
  Ref<VideoPlayer> video;
  // Clip files under assets/ by SpecialType ("videos/gas_house"): the house's, the night's.
  std::vector<std::string> listClip;
  std::vector<std::string> listClipTrom;
  Ref<GameObject> adsPosObject;  // where the medium-rectangle ad sits
  Ref<RectTransform> mainRect;
  SpecialType specialType = SpecialType::Gas;
  std::vector<std::string> listItemSprite;  // weapon pictures by SpecialType
  std::string gasTitle, beehiveTitle, gunElectricTitle;

  // Shows `type`: called right after the popup is opened with ToggleUI(Special, true).
  void Init(SpecialType type);
  void OnGrabButtonClick();
  void OnCloseButtonClick() override;
  Routine LoadStrings();

  // The clip file the popup plays for `type` in the mode being played (empty when none is set).
  std::string ClipFor(SpecialType type) const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowDescription();
  LocalizedStrings strings_;
};

}  // namespace hc
