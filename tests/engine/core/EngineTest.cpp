// Scene switches, destroys and quits that game code interferes with from its OnDestroy, and the
// order in which the engine's systems take their turns.
#include <gtest/gtest.h>

#include "Probe.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;

// Runs `then` from its OnDestroy.
struct OnDestroyDo : MonoBehaviour {
  std::function<void()> then;
  void OnDestroy() override {
    if (auto f = then) f();
  }
};

class EngineTeardownTest : public EngineTest {
 protected:
  EngineTeardownTest() {
    for (auto [name, index] : {std::pair{"Home", 0}, {"Game", 1}, {"Attic", 2}}) {
      std::string label = name;
      SceneManager::RegisterScene(name, index, [this, label](Scene&) {
        AddProbe(GameObject::Create(label + "Root"), journal, label);
      });
    }
    SceneManager::LoadScene("Home");
  }
  OnDestroyDo* Hook(const std::string& name, std::function<void()> then) {
    auto* hook = GameObject::Create(name)->AddComponent<OnDestroyDo>();
    hook->then = std::move(then);
    return hook;
  }
  std::string Active() { return SceneManager::GetActiveScene().name(); }
};

// A load asked for from an OnDestroy outside a frame used to spin on the dying object for ever.
TEST_F(EngineTeardownTest, ALoadFromOnDestroyBetweenFramesWaitsForTheEndOfTheNextFrame) {
  Hook("Bomb", [] { SceneManager::LoadScene("Attic"); });
  SceneManager::LoadScene("Game");  // between frames: at once, destroying the bomb
  EXPECT_EQ(Active(), "Game");
  Step();
  EXPECT_EQ(Active(), "Attic");

  Ref<GameObject> bomb = Hook("Bomb", [] { SceneManager::LoadScene("Home"); })->gameObject();
  Object::DestroyImmediate(bomb.Get());
  EXPECT_FALSE(bomb);
  EXPECT_EQ(Active(), "Attic");
  Step();
  EXPECT_EQ(Active(), "Home");
}

TEST_F(EngineTeardownTest, QuittingRefusesLoadsWithOneLineAndFinishes) {
  Hook("Bomb", [] { SceneManager::LoadScene("Game"); });
  engine().Shutdown();
  EXPECT_EQ(Active(), "Home");
  int refusals = 0;
  for (auto& e : log.entries())
    refusals += e.message.find("the game is quitting") != std::string::npos;
  EXPECT_EQ(refusals, 1);
}

// Moving a child out of its dying parent used to leave it half destroyed: invisible to
// GetComponent, never destroyed, and the next scene switch or quit spun on it for ever.
TEST_F(EngineTeardownTest, AChildMovedOutOfItsDyingParentDiesWithIt) {
  enum Way { kDestroy, kDestroyImmediate, kLoadScene, kShutdown };
  for (auto [way, what] : {std::pair{kDestroy, "Destroy"},
                           {kDestroyImmediate, "DestroyImmediate"},
                           {kLoadScene, "LoadScene"},
                           {kShutdown, "Shutdown"}}) {
    SCOPED_TRACE(what);
    log.Clear();
    journal.clear();
    OnDestroyDo* parent = Hook("Vase", nullptr);
    GameObject* pieces = GameObject::Create("Pieces", parent->transform());
    AddProbe(pieces, journal, "pieces");
    Ref<GameObject> child(pieces);
    parent->then = [child] { child->transform()->SetParent(nullptr); };
    GameObject* vase = parent->gameObject();
    switch (way) {
      case kDestroy:
        Destroy(vase);
        Step();
        break;
      case kDestroyImmediate:
        Object::DestroyImmediate(vase);
        break;
      case kLoadScene:
        SceneManager::LoadScene(Active() == "Home" ? "Game" : "Home");
        break;
      case kShutdown:
        engine().Shutdown();
        break;
    }
    EXPECT_FALSE(child);
    EXPECT_THAT(Only(journal, "pieces.OnD"), ElementsAre("pieces.OnDisable", "pieces.OnDestroy"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Pieces' is being destroyed and cannot be moved"));
  }
}

TEST_F(EngineTeardownTest, TheLastLoadOfAFrameWinsAndTheEarlierIsNeverBuilt) {
  Probe* home = GameObject::Find("HomeRoot")->GetComponent<Probe>();
  home->onUpdate = [](Probe&) {
    SceneManager::LoadScene("Game");
    SceneManager::LoadScene("Attic");
  };
  journal.clear();
  Step();
  EXPECT_EQ(Active(), "Attic");
  EXPECT_TRUE(Only(journal, "Game.").empty());
  Step();
  EXPECT_EQ(Only(journal, "Attic.Start").size(), 1u);
}

TEST_F(EngineTeardownTest, ObjectsMadeByOnDestroyDuringASwitchGoToo) {
  // Each dying bomb plants another: the switch ends after a bounded number of rounds.
  std::function<void()> plant = [&] { Hook("Bomb", plant); };
  Hook("Bomb", plant);
  SceneManager::LoadScene("Game");
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(GameObject::Find("Bomb"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnDestroy kept making objects"));
}

// Touched in the order Audio, Other, Physics; they take their turns in SystemOrder.
struct Turns {
  static inline Journal* journal = nullptr;
};
template <SystemOrder O, const char* Name>
struct TestSystem : EngineSystem {
  static constexpr SystemOrder kOrder = O;
  void BeginFrame() override { Turns::journal->push_back(std::string(Name) + ".BeginFrame"); }
  void Render() override { Turns::journal->push_back(std::string(Name) + ".Render"); }
};
struct Unordered : EngineSystem {
  void BeginFrame() override { Turns::journal->push_back("tool.BeginFrame"); }
};
constexpr char kAudio[] = "audio", kPhysics[] = "physics";

TEST_F(EngineTeardownTest, SystemsTakeTheirTurnsInTheListedOrderWhateverWasTouchedFirst) {
  Journal turns;
  Turns::journal = &turns;
  engine().System<TestSystem<SystemOrder::Audio, kAudio>>();
  engine().System<Unordered>();
  engine().System<TestSystem<SystemOrder::Physics, kPhysics>>();
  Step();
  EXPECT_THAT(turns, ElementsAre("physics.BeginFrame", "audio.BeginFrame", "tool.BeginFrame",
                                 "physics.Render", "audio.Render"));
}

}  // namespace
}  // namespace hc::test
