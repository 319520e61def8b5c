// The gameplay scene's manager: the hint markers by object mask, the cut-scene camera switch, the
// TV, and the start of the "Game" scene as its file builds it.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Ui.h"
#include "game/Components/GameManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// Checks the manager's public calls against a small hand-built scene, then its start-up against
// the real scene file. In the first fixture, tests put objects into the manager's list themselves,
// call it directly and read the result from two lists: `listPrism` holds the markers in use,
// `ListGeneratedPrism` the markers ever created. The second fixture builds nothing by hand: saved
// progress and the mode flag are set first, then the scene is loaded and stepped, and the outcome
// is read from the manager and its wired references.
class GameManagerTest : public EngineTest {
 protected:
  GameManagerTest() {
    RegisterGameComponents();
    game = GameObject::Create("Game Manager")->AddComponent<GameManager>();
    RectTransform* hud = RectTransform::Create("HUD");
    hud->gameObject()->AddComponent<Canvas>();
    hud->gameObject()->AddComponent<UIManager>();
    markers = RectTransform::Create("Gameplay", hud);
    RectTransform::Create("Objective", markers);  // a HUD element the markers go beneath
  }
  // Objects enter the manager's list here by hand, in call order, and the marker expectations
  // below rely on that order.
  LoadableObject* Object(const char* name, ObjectType type) {
    auto* o = GameObject::Create(name)->AddComponent<LoadableObject>();
    o->type = type;
    game->listInteractableObjectInGame.emplace_back(o);
    return o;
  }
  // Keeps the order and any repeats of `listPrism`, so comparing the result checks which objects
  // are marked, in what sequence and how often.
  std::vector<Transform*> Followed() const {
    std::vector<Transform*> out;
    for (const auto& p : game->listPrism) out.push_back(p->followTransform.Get());
    return out;
  }

  GameManager* game;
  RectTransform* markers;
};

TEST_F(GameManagerTest, MarkersGoOnTheObjectsWithinTheMaskAndAreReused) {
  // An object is marked when every bit of its type lies in the mask. Type 0 has no bits to miss,
  // so it is marked under each mask used here.
  LoadableObject* plain = Object("Plain", static_cast<ObjectType>(0));
  LoadableObject* vase = Object("Vase", ObjectType::Vase);
  LoadableObject* book = Object("Book", ObjectType::Book);
  LoadableObject* both =
      Object("Both", static_cast<ObjectType>(static_cast<uint32_t>(ObjectType::Vase) |
                                             static_cast<uint32_t>(ObjectType::Book)));

  game->HighlightAll(0);  // mask 0: only the objects whose type is 0
  EXPECT_EQ(Followed(), std::vector<Transform*>{plain->transform()});
  ASSERT_EQ(game->ListGeneratedPrism.size(), 1u);
  Prism* first = game->ListGeneratedPrism[0].Get();
  EXPECT_EQ(first->transform()->parent(), markers->transform());
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 0) << "beneath the other HUD elements";

  game->RemoveAllHighlight();
  EXPECT_TRUE(game->listPrism.empty());
  EXPECT_FALSE(first->gameObject()->activeSelf());

  const int vaseOrBook = static_cast<int>(static_cast<uint32_t>(ObjectType::Vase) |
                                          static_cast<uint32_t>(ObjectType::Book));
  game->HighlightAll(static_cast<int>(ObjectType::Vase));
  // "Both" shares the Vase bit but is left out, because its Book bit is not in this mask; one
  // common bit is not enough.
  EXPECT_EQ(Followed(), (std::vector<Transform*>{plain->transform(), vase->transform()}));
  EXPECT_TRUE(first->gameObject()->activeSelf()) << "the first marker is shown again";
  EXPECT_EQ(game->listPrism[0].Get(), first);
  game->RemoveAllHighlight();
  game->HighlightAll(vaseOrBook);
  EXPECT_EQ(Followed(), (std::vector<Transform*>{plain->transform(), vase->transform(),
                                                 book->transform(), both->transform()}));
  // The three rounds needed 1, 2 and 4 markers; the pool grew only to the largest round, 4,
  // instead of adding up to 7.
  EXPECT_EQ(game->ListGeneratedPrism.size(), 4u);

  // A second call without removing appends the same markers again; all are followed each frame.
  game->HighlightAll(vaseOrBook);
  EXPECT_EQ(game->listPrism.size(), 8u);
  EXPECT_EQ(game->ListGeneratedPrism.size(), 4u);
  // The second call's entries start at index 4, after the first four, and point to the same
  // markers in the same order.
  EXPECT_EQ(game->listPrism[4].Get(), game->listPrism[0].Get());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The beds the shop's choice hides (SetBed) are not there to be found: a hint marks only the
// objects active in the scene, whether hidden themselves or under a hidden parent.
TEST_F(GameManagerTest, MarkersGoOnlyOnObjectsActiveInTheScene) {
  LoadableObject* shown = Object("Bed 1", ObjectType::CatBed);
  LoadableObject* hidden = Object("Bed 2", ObjectType::CatBed);
  hidden->gameObject()->SetActive(false);
  GameObject* room = GameObject::Create("Hidden Room");
  room->SetActive(false);
  // This object stays active itself and is hidden only through its parent, so a check of its own
  // flag alone would wrongly mark it.
  Object("Bed 3", ObjectType::CatBed)->transform()->SetParent(room->transform(), false);
  game->HighlightAll(static_cast<int>(ObjectType::CatBed));
  EXPECT_EQ(Followed(), std::vector<Transform*>{shown->transform()});
}

TEST_F(GameManagerTest, TheCutSceneCameraDrawsLayersOf3143AndBackToEverything) {
  GameObject* main = GameObject::Create("Main Camera");
  main->tag = "MainCamera";
  Camera* camera = main->AddComponent<Camera>();
  main->AddComponent<CameraBrain>();
  GameObject* rig = GameObject::Create("camPlayer");
  game->camPlayer = rig->AddComponent<VirtualCamera>();
  Player* cat = GameObject::Create("Cat")->AddComponent<Player>();
  game->player = cat;
  // Control is switched on first, so finding it off afterwards can only come from the cut-scene
  // call.
  cat->CanControl(true);

  game->SetCamCutScene(true);
  EXPECT_FALSE(cat->CanControl());
  EXPECT_EQ(camera->cullingMask, 3143);
  // The same mask spelled out by layer: 1 + 2 + 4 + 64 + 1024 + 2048 = 3143.
  EXPECT_EQ(camera->cullingMask, (1 << 0) | (1 << 1) | (1 << 2) | (1 << 6) | (1 << 10) | (1 << 11));
  EXPECT_FALSE(rig->activeSelf());
  game->SetCamCutScene(false);
  // -1 has all bits set, so no layer is left out.
  EXPECT_EQ(camera->cullingMask, -1);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_FALSE(cat->CanControl()) << "control comes back separately";
  game->SetActivePlayerControl(true);
  EXPECT_TRUE(cat->CanControl());
}

TEST_F(GameManagerTest, PlayTiviSwitchesTheTelevisionOnAndOff) {
  auto* tv = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
  // Without this the television could start by itself, and the first `PlayTivi` would not be what
  // starts it.
  tv->playOnAwake = false;
  tv->SetGeneratedClip("ColorBars");
  game->tivi = tv;
  game->PlayTivi();
  EXPECT_TRUE(game->isTiviActive);
  EXPECT_TRUE(tv->isPlaying());
  Advance(0.5);
  // The frame count shows that the clip really advances, which `isPlaying` alone would not prove.
  EXPECT_GT(tv->frame(), 0);
  game->PlayTivi();
  EXPECT_FALSE(game->isTiviActive);
  EXPECT_FALSE(tv->isPlaying());
}

// The "Game" scene file itself: its manager wired to the house.
class GameSceneStartTest : public EngineTest {
 protected:
  void Load() {
    RegisterGameComponents();
    SceneManager::RegisterScene(
        "Game", 1, [](Scene&) { LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json"); });
    SceneManager::LoadScene("Game");
    // The checks read the state after one frame has run on the loaded scene.
    Step();
  }
  // Gives a clip's name only while it is playing, so the right clip on a silent source still fails
  // the comparison.
  static std::string Music() {
    AudioSource* m = SoundManager::Instance()->defaultAudioSourceMusic();
    return m && m->clip && m->isPlaying() ? m->clip->name() : "";
  }
};

TEST_F(GameSceneStartTest, TheChaptersMusicPlaysAndDoduzeWaitsUntilTheThirdMainQuest) {
  struct Case {
    int mainQuest;
    bool nightMode;
    bool doduzeShown;
    const char* music;
  };
  for (const Case& c :
       {Case{0, false, false, "BGM_Chapter1_SneakyCat"}, Case{1, true, false, "bgm_chapter2"},
        Case{2, false, true, "BGM_Chapter1_SneakyCat"}}) {
    SCOPED_TRACE(c.mainQuest);
    // Progress and mode must be set before `Load`, since the music and Doduze's visibility are
    // decided as the scene starts.
    Prefs::CURRENT_MAIN_QUEST(c.mainQuest);
    SceneDataPass::Instance()->IsPlayZudeRuzevMode = c.nightMode;
    // Reset for each row, so the 60 expected below must be set by this load and not left over from
    // the row before.
    Time::targetFrameRate = -1;
    Load();
    GameManager* game = GameManager::InstanceIfExists();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_EQ(Music(), c.music);
    ASSERT_NE(game->doduze.Get(), nullptr);
    EXPECT_EQ(game->doduze->activeSelf(), c.doduzeShown);
    EXPECT_GT(game->listInteractableObjectInGame.size(), 50u);
    for (const auto& o : game->listInteractableObjectInGame) EXPECT_NE(o.Get(), nullptr);
    ASSERT_NE(game->tivi.Get(), nullptr);
    EXPECT_FALSE(game->tivi->isPlaying());
    // The main camera rides with the cat through the rig, except under a new game's opening
    // cut scene and the night's cut scene 9.
    ASSERT_NE(Camera::main(), nullptr);
    // Both sides are booleans: only the row with main quest 2 expects the rig to be the active
    // camera, while the other two require that it is not.
    EXPECT_EQ(
        Camera::main()->GetComponent<CameraBrain>()->ActiveVirtualCamera() == game->camPlayer.Get(),
        c.mainQuest != 0 && !c.nightMode);
  }
  // The frame rate is global state and would otherwise carry over into later tests.
  Time::targetFrameRate = -1;
  // Covers the loads of all three rows and reports each error with its own message, where a bare
  // count would not say what went wrong.
  for (const auto& e : log.entries())
    if (e.level == LogLevel::Error) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace hc::test
