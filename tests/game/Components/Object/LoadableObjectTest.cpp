#include "EngineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/Object/LoadableObject.h"

namespace hc::test {
namespace {

// The values the saved quests' masks are written in; a shifted bit would move every quest.
TEST(ObjectTypeTest, EveryKindHasItsBitAndItsName) {
  const std::pair<uint32_t, const char*> expected[] = {
      {1, "None"},       {2, "Object"},         {4, "Letter"},           {8, "ChristmasGift"},
      {16, "Pot"},       {32, "Vase"},          {64, "Statue"},          {128, "Plate"},
      {256, "Bowl"},     {512, "Key"},          {1024, "Balloon"},       {2048, "Bottle"},
      {4096, "Book"},    {8192, "Fish"},        {16384, "Piggy"},        {32768, "TV"},
      {65536, "CatBed"}, {131072, "Chest"},     {262144, "WaterFilter"}, {524288, "Parrot"},
      {1048576, "Cage"}, {2097152, "MiniGame"}, {4194304, "Pickable"},   {8388608, "SpecialObject"},
  };
  for (const auto& [value, name] : expected) {
    SCOPED_TRACE(name);
    const auto parsed = ParseObjectType(name);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(static_cast<uint32_t>(*parsed), value);
    EXPECT_STREQ(ObjectTypeName(*parsed), name);
  }
  EXPECT_FALSE(ParseObjectType("Vaze"));
  EXPECT_FALSE(ParseObjectType("vase"));
  EXPECT_FALSE(ParseObjectType(""));
}

TEST(ObjectTypeTest, SizeAndBallTypesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(*ParseSizeObjectType("Normal")), 0);
  EXPECT_EQ(static_cast<int>(*ParseSizeObjectType("Big")), 1);
  EXPECT_EQ(static_cast<int>(*ParseSizeObjectType("Letter")), 2);
  EXPECT_EQ(static_cast<int>(*ParseBallType("None")), 0);
  EXPECT_EQ(static_cast<int>(*ParseBallType("Football")), 1);
  EXPECT_EQ(static_cast<int>(*ParseBallType("Basketball")), 2);
  EXPECT_STREQ(SizeObjectTypeName(SizeObjectType::Big), "Big");
  EXPECT_STREQ(BallTypeName(BallType::Basketball), "Basketball");
  EXPECT_FALSE(ParseSizeObjectType("Huge"));
  EXPECT_FALSE(ParseBallType("Volleyball"));
}

TEST(ObjectTypeTest, MasksAreWrittenAsNamesJoinedByBars) {
  const auto dishes = ParseObjectTypeMask("Plate|Bowl | Vase");
  ASSERT_TRUE(dishes.has_value());
  EXPECT_EQ(*dishes, 128u + 256u + 32u);
  EXPECT_EQ(ObjectTypeMaskName(*dishes), "Vase|Plate|Bowl");
  EXPECT_TRUE(IsWithin(ObjectType::Bowl, *dishes));
  EXPECT_FALSE(IsWithin(ObjectType::Book, *dishes));
  // None is a bit of its own: a mask without it does not hold it.
  EXPECT_FALSE(IsWithin(ObjectType::None, *dishes));
  EXPECT_FALSE(ParseObjectTypeMask("Plate|Bowel"));
  EXPECT_FALSE(ParseObjectTypeMask("Plate|"));
  EXPECT_FALSE(ParseObjectTypeMask(""));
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
