/*
 * Runs particle effects through simulated time and checks how many particles live, where they are
 * and when an effect counts as playing. Jet gives a predictable base that each test adjusts before
 * adding the component. Advance and Step then move the clock, and the counts are compared with
 * rate, lifetime and burst times worked out by hand. Tests that loop over cases destroy their
 * object at the end of each round.
 */
#include "EngineFixture.h"
#include "engine/render/ParticleSystem.h"

namespace hc::test {
namespace {

using ParticleSystemTest = EngineTest;

// Equal minimum and maximum values, with no radius or angle, take the chance out of emission, so
// age alone tells where a particle is.
ParticleSystem::Settings Jet() {
  ParticleSystem::Settings s;
  s.rateOverTime = 10.f;
  s.startLifetimeMin = s.startLifetimeMax = 1.f;
  s.startSpeedMin = s.startSpeedMax = 2.f;
  s.radius = 0.f;
  s.angle = 0.f;  // straight along the object's forward
  return s;
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  GameObject* g = GameObject::Create("Spray");
  auto* fx = g->AddComponent<ParticleSystem>(Jet());
  EXPECT_TRUE(fx->isPlaying()) << "plays on awake";
  Advance(0.5);
  // 10 per second for 0.5 s gives 5. One either way is allowed because a particle may fall just
  // before or after a step.
  EXPECT_NEAR(fx->particleCount(), 5, 1);
  Advance(2.5);
  // After 3 s in all, births and deaths balance: 10 per second × 1 s of life leaves 10, not the 30
  // emitted.
  EXPECT_NEAR(fx->particleCount(), 10, 1) << "rate × lifetime once the first have died";
  for (const auto& p : fx->particles()) {
    EXPECT_LT(p.age, p.lifetime);
    // Emitted along +Z at 2 m/s, so each sits at 2 × age metres.
    EXPECT_NEAR(p.position.z, 2.f * p.age, 1e-3f);
    EXPECT_NEAR(p.position.x, 0.f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndGravityPullsDown) {
  struct Case {
    ParticleSystem::SimulationSpace space;
    bool followsObject;
  };
  for (Case c : {Case{ParticleSystem::SimulationSpace::Local, true},
                 Case{ParticleSystem::SimulationSpace::World, false}}) {
    SCOPED_TRACE(c.followsObject ? "local" : "world");
    GameObject* g = GameObject::Create("Gun");
    ParticleSystem::Settings s = Jet();
    s.simulationSpace = c.space;
    // No steady emission, so the particle from Emit is the only one and index 0 stays the same
    // particle throughout.
    s.rateOverTime = 0.f;
    s.gravityModifier = 1.f;
    auto* fx = g->AddComponent<ParticleSystem>(s);
    fx->Emit(1);
    Vector3 before = fx->WorldPosition(fx->particles()[0]);
    g->transform()->SetPosition(Vector3(10, 0, 0));
    // No time passes between the two readings, so a difference can only come from the object's
    // move: 10 in local space, 0 in world space.
    Vector3 moved = fx->WorldPosition(fx->particles()[0]);
    EXPECT_NEAR(moved.x - before.x, c.followsObject ? 10.f : 0.f, 1e-4f);
    Advance(0.5);
    // Gravity for 0.5 s gives -4.905 m/s. The particle lives 1 s, so it is still there to be read.
    EXPECT_NEAR(fx->particles()[0].velocity.y, -9.81f * 0.5f, 0.01f);
    Destroy(g);
  }
}

TEST_F(ParticleSystemTest, OneShotEffectFinishesAfterItsDurationAndLastParticle) {
  GameObject* g = GameObject::Create("Flash");
  ParticleSystem::Settings s = Jet();
  s.loop = false;
  s.playOnAwake = false;
  s.duration = 1.f;
  s.rateOverTime = 0.f;
  s.startLifetimeMin = s.startLifetimeMax = 0.5f;
  // Times are seconds from the start of the cycle, then the count. The second burst lives from 0.9
  // to 1.4 s, beyond the 1 s duration, so emitting and playing end at different moments.
  s.bursts = {{0.f, 20}, {0.9f, 5}};
  auto* fx = g->AddComponent<ParticleSystem>(s);
  Advance(0.5);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);
  fx->Play();
  Step();
  EXPECT_EQ(fx->particleCount(), 20) << "the burst at 0 comes on the first step";
  Advance(0.55);
  EXPECT_EQ(fx->particleCount(), 0) << "the first burst lived its 0.5 s";
  // No particle is alive, but the cycle still has a burst to come, so the effect has not finished.
  EXPECT_TRUE(fx->isPlaying());
  Advance(0.4);
  EXPECT_EQ(fx->particleCount(), 5) << "the second burst is out";
  Advance(0.1);
  EXPECT_FALSE(fx->isEmitting()) << "the 1 s cycle is over";
  EXPECT_TRUE(fx->isPlaying()) << "particles still in the air";
  // Brings the clock to about 1.45 s, past the end of the second burst at 1.4 s.
  Advance(0.4);
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();  // a finished effect starts again
  Step();
  EXPECT_EQ(fx->particleCount(), 20);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutOrClearsThemAndReachesChildren) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "live out");
    GameObject* g = GameObject::Create("Bees");
    auto* fx = g->AddComponent<ParticleSystem>(Jet());
    GameObject* child = GameObject::Create("Sparks", g->transform());
    auto* sparks = child->AddComponent<ParticleSystem>(Jet());
    Advance(0.5);
    fx->Stop(clear);
    // An explicit stop ends playing at once, even while old particles live on, unlike an effect
    // that runs out by itself.
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(fx->particleCount() == 0, clear);
    // Every particle was born in the first 0.5 s and lives 1 s: at 0.7 s none has died of age, and
    // at 1.7 s all have.
    Advance(0.2);
    int left = fx->particleCount();
    Advance(1.0);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(left == 0, clear) << "no new particles after a stop, the old ones live out";
    Destroy(g);
  }
}

TEST_F(ParticleSystemTest, GameTimeEffectStandsStillWhilePaused) {
  GameObject* g = GameObject::Create("Fire");
  auto* fx = g->AddComponent<ParticleSystem>(Jet());
  Advance(0.3);
  const int count = fx->particleCount();
  const float z = fx->particles()[0].position.z;
  Time::timeScale = 0.f;
  // Unpaused, this second would carry a particle 2 m or end its life. The position is compared
  // exactly because paused time must not move it at all.
  Advance(1.0);
  EXPECT_EQ(fx->particleCount(), count);
  EXPECT_EQ(fx->particles()[0].position.z, z);
}

}  // namespace
}  // namespace hc::test
