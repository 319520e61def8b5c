#include "EngineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "game/Components/Object/LoadableObject.h"

namespace hc::test {
namespace {

// The values the quests' masks are written in; a shifted bit would move every quest.
TEST(ObjectTypeTest, EveryKindHasItsBitAndItsName) {
  const std::pair<uint32_t, const char*> expected[] = {
      {1, "None"},       {2, "Object"},         {4, "Letter"},           {8, "ChristmasGift"},
      {16, "Pot"},       {32, "Vase"},          {64, "Statue"},          {128, "Plate"},
      {256, "Bowl"},     {512, "Key"},          {1024, "Balloon"},       {2048, "Bottle"},
      {4096, "Book"},    {8192, "Fish"},        {16384, "Piggy"},        {32768, "TV"},
      {65536, "CatBed"}, {131072, "Chest"},     {262144, "WaterFilter"}, {524288, "Parrot"},
      {1048576, "Cage"}, {2097152, "MiniGame"}, {4194304, "Pickable"},   {8388608, "SpecialObject"},
  };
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
    ObjectType type = ObjectType::Object;
    FieldCodec<ObjectType>::Read(Json::parse(c.json), type, ctx, "LoadableObject.type_");
    EXPECT_EQ(static_cast<uint32_t>(type), c.expected);
    if (c.error)
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    else
      EXPECT_TRUE(reader.ok());
  }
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

}  // namespace
}  // namespace hc::test
