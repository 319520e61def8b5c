#include "EngineFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/Components/House/Ambience.h"

namespace hc::test {
namespace {

class AmbienceTest : public EngineTest {
 protected:
  // A lighting object as the house keeps them: a sun and the colours of its time of day.
  GameObject* Lighting(const char* name, TimeOfDay time, Color ambient, bool active) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(active);
    g->AddComponent<Light>();
    auto* a = g->AddComponent<Ambience>();
    a->time = time;
    a->ambient = ambient;
    a->sky = ambient;
    return g;
  }
};

TEST_F(AmbienceTest, TimesOfDayAreNamedInAnyCase) {
  struct Case {
    const char* name;
    std::optional<TimeOfDay> time;
  };
  const Case cases[] = {{"day", TimeOfDay::Day},     {"Night", TimeOfDay::Night},
                        {"NIGHT", TimeOfDay::Night}, {"dusk", std::nullopt},
                        {"nigh", std::nullopt},      {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(Ambience::ParseTime(c.name), c.time) << c.name;
}

TEST_F(AmbienceTest, SwitchingTheTimeTurnsOneLightingOnAndTheOthersOff) {
  const Color dayAmbient{0.5f, 0.48f, 0.46f, 1.f}, nightAmbient{0.3f, 0.25f, 0.2f, 1.f};
  GameObject* night = Lighting("Lighting Night", TimeOfDay::Night, nightAmbient, false);
  GameObject* day = Lighting("Lighting Day", TimeOfDay::Day, dayAmbient, true);
  RenderWorld& world = RenderWorld::Get();
  world.ambientLight = dayAmbient;

  ASSERT_TRUE(Ambience::SwitchTo(TimeOfDay::Night));
  EXPECT_FALSE(day->activeSelf());
  EXPECT_TRUE(night->activeSelf());
  // The night's colours stay, though the day's object was met last in the hierarchy.
  EXPECT_EQ(world.ambientLight, nightAmbient);
  EXPECT_EQ(world.Sun(), night->GetComponent<Light>());

  ASSERT_TRUE(Ambience::SwitchTo(TimeOfDay::Day));
  EXPECT_TRUE(day->activeSelf());
  EXPECT_FALSE(night->activeSelf());
  EXPECT_EQ(world.ambientLight, dayAmbient);
  EXPECT_EQ(world.Sun(), day->GetComponent<Light>());

  // A scene lit only for the day keeps its day when asked for the night.
  Object::DestroyImmediate(night);
  EXPECT_FALSE(Ambience::SwitchTo(TimeOfDay::Night));
  EXPECT_TRUE(day->activeSelf());
  EXPECT_EQ(world.ambientLight, dayAmbient);
}

}  // namespace
}  // namespace hc::test
