/*
 * Fills the component catalogue, which ties the names used in scene files to the C++ classes
 * behind them. One function runs the engine's registration, then adds the game's classes one call
 * at a time, and passes the same catalogue on so that the house code can add its own builders.
 * Each entry pairs a template argument, which fixes the class at compile time, with a string,
 * which is the name a scene file uses. The includes supply the class definitions those template
 * calls name, so a new entry usually needs a new include as well.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentCatalogue.h"
#include "engine/scene/EngineComponents.h"
#include "game/Ads/AttributionManager.h"
#include "game/Ads/ManagerAds.h"
#include "game/Ads/RemoteConfigManager.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/Doduze/DoduzeAnimationEvent.h"
#include "game/Components/GameManager.h"
#include "game/Components/HomeManager.h"
#include "game/Components/House/HouseComponents.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Localiz/LocalizedLabel.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Object/Balloon.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/Components/Object/Chest.h"
#include "game/Components/Object/ChestAnimationEvent.h"
#include "game/Components/Object/FishTank.h"
#include "game/Components/Object/Gun.h"
#include "game/Components/Object/Key.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/MoleLover/MoleLoverMiniGame.h"
#include "game/Components/Object/MoleLover/MoleMiniGame.h"
#include "game/Components/Object/Mouse/MouseCage.h"
#include "game/Components/Object/Mouse/MouseMiniGame.h"
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"
#include "game/Components/Object/ParrotAttack/Cleaner.h"
#include "game/Components/Object/ParrotAttack/Parrot.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"
#include "game/Components/Object/SpecialObject.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/ThiefAnimationEvent.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Player/ScreenTransition.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/MiniGameCanvasTimer.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/Quest/QuestTrigger.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/BlackBG.h"
#include "game/Components/UI/FlyMoney.h"
#include "game/Components/UI/PopupNewMode.h"
#include "game/Components/UI/PopupNightOver.h"
#include "game/Components/UI/PopupPause.h"
#include "game/Components/UI/PopupRate.h"
#include "game/Components/UI/PopupReward.h"
#include "game/Components/UI/PopupSetting.h"
#include "game/Components/UI/PopupShop.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Components/UI/Prism.h"
#include "game/Components/UI/RewardItem.h"
#include "game/Components/UI/ShopItem.h"
#include "game/Components/UI/UIMainQuest.h"
#include "game/Components/UI/UIMakeDoduzeAngry.h"
#include "game/Components/UI/UIManager.h"
#include "game/Components/UI/UISideQuest.h"
#include "game/Core/ItemPool.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Core/Observer.h"
#include "game/Core/PoolingObject.h"
#include "game/Core/SoundManager.h"
#include "game/NewAds/Native/BannerMrec.h"
#include "game/NewAds/Native/NativeBanner.h"
#include "game/NewAds/Native/NativeCollap.h"
#include "game/NewAds/Native/NativeInterstitial.h"
#include "game/Outline/OutlineA.h"
#include "game/Outline/OutlineEffect.h"
#include "game/Utils/GameData.h"

namespace hc {

// A scene can name only what the catalogue holds, so this belongs before the loading of any scene
// that uses these components.
void RegisterGameComponents() {
  // The engine's names go in first, so a caller needs only this one function to get both sets.
  RegisterEngineComponents();
  // The reference matters: with plain auto, c would be a separate object, and the entries below
  // would not reach the shared catalogue.
  auto& c = ComponentCatalogue::Get();
  // Core
  c.Register<SoundManager>("SoundManager");
  // The compiler does not compare the string with the type. If a class is renamed, its string has
  // to stay as it is until the scene files that use the old name are changed too.
  c.Register<Observer>("Observer");
  c.Register<PoolingObject>("PoolingObject");
  c.Register<ItemPoolManager>("ItemPoolManager");
  c.Register<ItemPool>("ItemPool");
  // Utils
  c.Register<GameData>("GameData");
  // Game flow
  c.Register<SceneDataPass>("SceneDataPass");
  c.Register<HomeManager>("HomeManager");
  c.Register<GameManager>("GameManager");
  // The groups are for the reader and do not follow the folders: Prism, for one, comes from the UI
  // headers.
  c.Register<Prism>("Prism");
  // Localiz
  c.Register<LocalizeManager>("LocalizeManager");
  c.Register<UpdateLocalize>("UpdateLocalize");
  c.Register<LocalizedLabel>("LocalizedLabel");
  // Interactive objects
  c.Register<LoadableObject>("LoadableObject");
  c.Register<BreakPieces>("BreakPieces");
  c.Register<OutlineA>("OutlineA");
  // The two outline entries work as a pair. OutlineA marks an object and holds its renderer and
  // line colour, while OutlineEffect draws only the outlines the game has added to it. A scene
  // keeps one OutlineEffect; a second one destroys itself in Awake.
  c.Register<OutlineEffect>("OutlineEffect");
  // The parrot: its duel and its cage
  c.Register<Parrot>("Parrot");
  // This entry and the next have similar names but different classes. Swapping their strings would
  // still compile, and scenes would then get the wrong mini game.
  c.Register<AttackParrotMiniGame>("AttackParrotMiniGame");
  c.Register<ParrotMiniGame>("ParrotMiniGame");
  c.Register<Cleaner>("Cleaner");
  // Props
  c.Register<FishTank>("FishTank");
  c.Register<Balloon>("Balloon");
  c.Register<Key>("Key");
  c.Register<Chest>("Chest");
  // The chest, Doduze and the thief each have a separate AnimationEvent class with its own entry,
  // so a scene names it in addition to the main component.
  c.Register<ChestAnimationEvent>("ChestAnimationEvent");
  // The cat
  c.Register<MouseLookCam>("MouseLookCam");
  c.Register<HoldObject>("HoldObject");
  c.Register<Player>("Player");
  c.Register<ScreenTransition>("ScreenTransition");
  // HUD
  c.Register<UIManager>("UIManager");
  c.Register<UIMainQuest>("UIMainQuest");
  c.Register<UISideQuest>("UISideQuest");
  c.Register<UIMakeDoduzeAngry>("UIMakeDoduzeAngry");
  c.Register<FlyMoney>("FlyMoney");
  c.Register<BlackBG>("BlackBG");
  // Quests
  c.Register<QuestManager>("QuestManager");
  c.Register<CutScene>("CutScene");
  c.Register<QuestTrigger>("QuestTrigger");
  // Mini games
  c.Register<MiniGame>("MiniGame");
  c.Register<MiniGameCanvasTimer>("MiniGameCanvasTimer");
  // An entry covers just the class it names, so each particular mini game needs its own line
  // besides the general MiniGame.
  c.Register<MoleLoverMiniGame>("MoleLoverMiniGame");
  c.Register<MoleMiniGame>("MoleMiniGame");
  c.Register<MouseMiniGame>("MouseMiniGame");
  c.Register<MouseCage>("MouseCage");
  c.Register<BasePanel>("BasePanel");
  // Doduze
  c.Register<Doduze>("Doduze");
  c.Register<DoduzeAnimationEvent>("DoduzeAnimationEvent");
  // The Zude Ruzev night
  c.Register<Thieves>("Thieves");
  c.Register<Thief>("Thief");
  c.Register<ThiefAnimationEvent>("ThiefAnimationEvent");
  c.Register<Stuff>("Stuff");
  c.Register<ZudeRuzevSpecialObject>("ZudeRuzevSpecialObject");
  // Special weapons: their pickup spots and the effect hooks of the models held in view
  c.Register<SpecialObject>("SpecialObject");
  c.Register<Gun>("Gun");
  // The weapon group ends with Gun; from here to PopupSpecial the classes come from the UI
  // headers.
  c.Register<PopupReward>("PopupReward");
  c.Register<RewardItem>("RewardItem");
  c.Register<PopupPause>("PopupPause");
  c.Register<PopupNightOver>("PopupNightOver");
  c.Register<PopupNewMode>("PopupNewMode");
  c.Register<PopupRate>("PopupRate");
  c.Register<PopupSetting>("PopupSetting");
  c.Register<ShopItem>("ShopItem");
  c.Register<PopupShop>("PopupShop");
  c.Register<PopupSpecial>("PopupSpecial");
  // The house's procedural builders
  RegisterHouseComponents(c);
  // Ads
  c.Register<ManagerAds>("ManagerAds");
  // The house builders have joined the same catalogue by now, through the reference passed above.
  // A new builder belongs in that function rather than in this list.
  c.Register<RemoteConfigManager>("RemoteConfigManager");
  c.Register<AttributionManager>("AttributionManager");
  // NativeAdBridge, the base of this class and the next two, has no entry: its pure virtual Load
  // and OnAdPaidEvent make it abstract, so no object of it can be created.
  c.Register<NativeInterstitial>("NativeInterstitial");
  c.Register<NativeBanner>("NativeBanner");
  c.Register<NativeCollap>("NativeCollap");
  // Unlike the three before it, this one derives straight from MonoBehaviour and works through a
  // BannerView, without the shared retry.
  c.Register<BannerMrec>("BannerMrec");
}

}  // namespace hc
