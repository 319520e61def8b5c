/*
 * Covers the kinds an object can have, how data files name them, and what happens to an object
 * that is caught, thrown and broken. The first tests pin enum values and the reading of masks
 * without the engine fixture. The throw tests build a vase with hidden pieces and run it through
 * Catch, Drop and the watch for a hit, which dropChecking reports. A break shows as the vase
 * turning inactive while its pieces, detached from it, become active.
 */
#include "EngineFixture.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/Object/LoadableObject.h"

namespace hc::test {
namespace {

// The values the quests' masks are written in; a shifted bit would move every quest.
TEST(ObjectTypeTest, EveryKindHasItsBitAndItsName) {
  // Each value is 1 shifted by its place in the list, so "Vase" at index 5 is 32 and the last of
  // the 24, at index 23, is 8388608.
  const std::pair<uint32_t, const char*> expected[] = {
      {1, "None"},       {2, "Object"},         {4, "Letter"},           {8, "ChristmasGift"},
      {16, "Pot"},       {32, "Vase"},          {64, "Statue"},          {128, "Plate"},
      {256, "Bowl"},     {512, "Key"},          {1024, "Balloon"},       {2048, "Bottle"},
      {4096, "Book"},    {8192, "Fish"},        {16384, "Piggy"},        {32768, "TV"},
      {65536, "CatBed"}, {131072, "Chest"},     {262144, "WaterFilter"}, {524288, "Parrot"},
      {1048576, "Cage"}, {2097152, "MiniGame"}, {4194304, "Pickable"},   {8388608, "SpecialObject"},
  };
  // The sizes are asserted first, because the loop indexes both tables with the same i.
  ASSERT_EQ(std::size(EnumNames<ObjectType>::table), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(static_cast<uint32_t>(EnumNames<ObjectType>::table[i].value), expected[i].first);
    EXPECT_STREQ(EnumNames<ObjectType>::table[i].name, expected[i].second);
  }
  EXPECT_STREQ(NameOf(SizeObjectType::Normal), "Normal");
  EXPECT_STREQ(NameOf(SizeObjectType::Big), "Big");
  EXPECT_STREQ(NameOf(SizeObjectType::Letter), "Letter");
  EXPECT_EQ(static_cast<int>(SizeObjectType::Letter), 2);
  EXPECT_STREQ(NameOf(BallType::None), "None");
  EXPECT_STREQ(NameOf(BallType::Football), "Football");
  EXPECT_STREQ(NameOf(BallType::Basketball), "Basketball");
  EXPECT_EQ(static_cast<int>(BallType::Basketball), 2);
}

// How a data file writes a kind or a mask of kinds, and what a bad one leaves.
TEST(ObjectTypeTest, KindsAndMasksAreReadByName) {
  struct Case {
    const char* json;
    uint32_t expected;
    const char* error;  // a fragment of the error line, or null
  };
  const Case cases[] = {
      {R"("Vase")", 32, nullptr},
      {R"(["Plate", "Bowl", "Vase"])", 128 + 256 + 32, nullptr},
      {R"("Vaze")", 2, "unknown ObjectType 'Vaze'"},
      {R"(["Plate", "Bowel"])", 2, "unknown ObjectType 'Bowel'"},
      {R"(12)", 2, "ObjectType"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    DataReader reader("test.json");
    ReadContext ctx{reader};
    // Starts as Object, which is 2, so an expected 2 in the bad cases means the value was left
    // alone. In ["Plate", "Bowel"] the good first name is not kept either: the result is 2, not
    // 128.
    ObjectType type = ObjectType::Object;
    FieldCodec<ObjectType>::Read(Json::parse(c.json), type, ctx, "LoadableObject.type_");
    EXPECT_EQ(static_cast<uint32_t>(type), c.expected);
    if (c.error)
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    else
      EXPECT_TRUE(reader.ok());
  }
  // The mask is 416: Bowl's 256 is one of its bits, Book's 4096 is not.
  const ObjectTypeMask dishes = 128 + 256 + 32;
  EXPECT_TRUE(IsWithin(ObjectType::Bowl, dishes));
  EXPECT_FALSE(IsWithin(ObjectType::Book, dishes));
  // None is a bit of its own: a mask without it does not hold it.
  EXPECT_FALSE(IsWithin(ObjectType::None, dishes));
}

class LoadableObjectTest : public EngineTest {};

TEST_F(LoadableObjectTest, RecordsWhatItIsWhenCreated) {
  GameObject* book = GameObject::Create("Book");
  book->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  book->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cube), nullptr);
  auto* outline = book->AddComponent<OutlineA>();
  // Added last, since it records the scale, the outline and the children the object has at this
  // moment.
  auto* loadable = book->AddComponent<LoadableObject>();
  EXPECT_FALSE(loadable->IsBreakable());
  EXPECT_EQ(loadable->DefaultScale(), Vector3(0.5f));
  EXPECT_EQ(loadable->outline.Get(), outline);
  EXPECT_EQ(loadable->type, ObjectType::Object);
  EXPECT_EQ(loadable->sizeType, SizeObjectType::Normal);
  EXPECT_EQ(loadable->ballType, BallType::None);
  EXPECT_EQ(outline->Renderer(), book->GetComponent<MeshRenderer>());

  // With a child the object has a broken version.
  GameObject* vase = GameObject::Create("Vase");
  GameObject::Create("Pieces", vase->transform());
  EXPECT_TRUE(vase->AddComponent<LoadableObject>()->IsBreakable());
}

// Throws in empty space: the object flies without gravity, so the target is the only thing it can
// touch.
class LoadableObjectThrowTest : public EngineTest {
 protected:
  // Builds the whole object before LoadableObject is added, so that component finds the collider,
  // the body and the child in place. The pieces start inactive and kinematic; breaking has to
  // change both.
  LoadableObject* Vase(ObjectType type = ObjectType::Vase) {
    GameObject* g = GameObject::Create("Vase");
    Transform* pieces = GameObject::Create("Pieces", g->transform())->transform();
    for (float x : {-0.05f, 0.05f}) {
      GameObject* piece = GameObject::Create("Piece", pieces);
      piece->transform()->SetLocalPosition({x, 0, 0});
      piece->AddComponent<BoxCollider>(Vector3(0.05f));
      piece->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    pieces->gameObject()->SetActive(false);
    g->AddComponent<BoxCollider>(Vector3(0.2f));
    g->AddComponent<Rigidbody>();
    auto* lo = g->AddComponent<LoadableObject>();
    lo->type = type;
    return lo;
  }
  GameObject* Target(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>(Vector3(2, 2, 0.2f));
    return g;
  }
  void Throw(LoadableObject* lo, Vector3 direction) {
    lo->Catch();
    Step();
    lo->Drop(direction);
    // Gravity is switched off last, so that nothing Drop sets on the body can undo it.
    lo->RigidBodyComponent()->SetUseGravity(false);
  }
  // Reads a break from the object being inactive, so it means nothing for an object that a test
  // has deactivated itself.
  static bool Broken(LoadableObject* lo) { return !lo->gameObject()->activeSelf(); }
};

TEST_F(LoadableObjectThrowTest, BreaksOnWhatItHitsWithinThreeSecondsButNotOnTheCat) {
  struct Case {
    const char* what;
    ObjectType type;
    const char* tag;
    const char* layer;
    float distance;  // metres to the target, flown at 8 m/s
    bool breaks;
  };
  const Case cases[] = {
      {"a wall within the window", ObjectType::Vase, "Untagged", "Default", 2, true},
      {"a wall first touched after 3 s", ObjectType::Vase, "Untagged", "Default", 30, false},
      {"the cat", ObjectType::Vase, "Player", "Player", 2, false},
      {"a thrown parrot", ObjectType::Parrot, "Untagged", "Default", 2, false},
      {"Doduze takes the hit herself", ObjectType::Vase, "Untagged", "Doduze", 2, false},
      {"so does a thief", ObjectType::Vase, "Untagged", "Thief", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadableObject* lo = Vase(c.type);
    GameObject* target = Target("Target", {0, 0, c.distance});
    target->tag = c.tag;
    target->layer = LayerMask::NameToLayer(c.layer);
    Throw(lo, {0, 0, 1});
    EXPECT_TRUE(lo->dropChecking);
    // At 8 m/s the target 2 m away is reached after about 0.23 s and the one 30 m away after about
    // 3.7 s. So 4.5 s covers both hits, and the far one falls after the three-second window has
    // closed.
    Advance(4.5);
    EXPECT_EQ(Broken(lo), c.breaks);
    if (!c.breaks) {
      // The window closed (or the hit closed it), and the pieces stay hidden.
      EXPECT_FALSE(lo->dropChecking);
      EXPECT_FALSE(lo->transform()->GetChild(0)->gameObject()->activeSelf());
    }
    Destroy(target);
    Destroy(lo->gameObject());
    Step();
  }
}

TEST_F(LoadableObjectThrowTest, BreakingFreesThePiecesWhereTheObjectWas) {
  LoadableObject* lo = Vase();
  lo->transform()->SetPosition({1, 2, 3});
  // Taken before the break, because afterwards the pieces are no longer a child of the object.
  Transform* pieces = lo->transform()->GetChild(0);
  Step();
  lo->Break();
  EXPECT_TRUE(Broken(lo));
  EXPECT_EQ(pieces->parent(), nullptr);
  EXPECT_TRUE(pieces->gameObject()->activeSelf());
  EXPECT_EQ(pieces->position(), Vector3(1, 2, 3));
  Step(2);
  for (int i = 0; i < pieces->childCount(); ++i) {
    Rigidbody* body = pieces->GetChild(i)->gameObject()->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    const Vector3 v = body->velocity();
    // Away from the centre, and up.
    EXPECT_GT(v.x * pieces->GetChild(i)->localPosition().x, 0.f);
    EXPECT_GT(v.y, 0.f);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "'Vase' broke into 2 pieces"));
}

TEST_F(LoadableObjectThrowTest, CatchAndReleaseSwitchTheBodyAndUndoTheShrink) {
  LoadableObject* lo = Vase();
  Rigidbody* body = lo->RigidBodyComponent();
  lo->Catch();
  EXPECT_TRUE(lo->InUse);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  EXPECT_FALSE(lo->GetCollider()->enabled());
  // Shrinks the object by hand while it is held, to give Release something to undo.
  lo->transform()->SetLocalScale(Vector3(0.5f));
  lo->Release();
  EXPECT_FALSE(lo->InUse);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  EXPECT_TRUE(lo->GetCollider()->enabled());
  EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
  EXPECT_EQ(lo->transform()->localScale(), Vector3(0.5f));  // until the next physics step
  Advance(0.05);
  EXPECT_EQ(lo->transform()->localScale(), Vector3(1));

  // An inactive object (a letter already read) keeps its shrink, and its watch never ends.
  lo->Catch();
  lo->transform()->SetLocalScale(Vector3(0.5f));
  // Deactivated before Drop, so the steps that follow over time do not run: the scale stays at
  // 0.5, and the watch is still on after 4 s, past its usual three.
  lo->gameObject()->SetActive(false);
  lo->Drop({0, 0, 1});
  Advance(4);
  EXPECT_EQ(lo->transform()->localScale(), Vector3(0.5f));
  EXPECT_TRUE(lo->dropChecking);
}

}  // namespace
}  // namespace hc::test
