/*
 * Drives two kinds of pooling: ItemPoolManager, which hands out instances of a template, and
 * PoolingObject, which parks components by class. The fixture makes a new manager and an inactive
 * template; instances leave through GetInstance and come back through ReturnToPool, while
 * reusableInstances shows how many are parked. Where an object should be destroyed, the test holds
 * a Ref and runs a Step before checking that it has gone empty.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Core/PoolingObject.h"

namespace hc::test {
namespace {

class PoolTest : public EngineTest {
 protected:
  PoolTest() {
    pool = GameObject::Create("Pool")->AddComponent<ItemPoolManager>();
    fishTemplate = MakeTemplate("Fish");
  }
  ItemPool* MakeTemplate(const char* name) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    return g->AddComponent<ItemPool>();
  }
  ItemPoolManager* pool;
  ItemPool* fishTemplate;
};

TEST_F(PoolTest, ReturnedInstancesAreHandedOutAgain) {
  ItemPool* a = pool->GetInstance(fishTemplate);
  ItemPool* b = pool->GetInstance(nullptr);  // null keeps the template
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  EXPECT_EQ(a->Orgin(), static_cast<IObjectPool*>(pool));

  // Moved away from the origin so that the zero position checked at the end proves a reset on
  // reuse.
  a->transform()->SetPosition({3, 3, 3});
  a->ReturnToPool();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool->reusableInstances.size(), 1u);
  // Toggling a parked object by hand must not upset the pool: the next request still gets this
  // same instance, switched on.
  a->gameObject()->SetActive(true);
  a->gameObject()->SetActive(false);
  ItemPool* again = pool->GetInstance(fishTemplate);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->gameObject()->activeSelf());
  EXPECT_EQ(again->transform()->localPosition(), Vec3::zero);
}

TEST_F(PoolTest, SwitchingTemplatesAndTheLimit) {
  ItemPool* a = pool->GetInstance(fishTemplate);
  a->ReturnToPool();
  pool->GetInstance(fishTemplate)->ReturnToPool();  // same template: parked one kept and reused
  EXPECT_EQ(pool->reusableInstances.size(), 1u);

  // Taken while the object still lives, because the raw pointer would dangle once the pool is
  // cleared.
  Ref<ItemPool> parked(a);
  pool->GetInstance(MakeTemplate("Key"));  // a different template clears the pool
  Step();
  EXPECT_FALSE(parked);

  // With a limit of 2, the first two returns are parked and the third finds the pool full, so
  // items[2] is destroyed.
  pool->maxItemInPool = 2;
  std::vector<ItemPool*> items;
  for (int i = 0; i < 3; ++i) items.push_back(pool->GetInstance(nullptr));
  Ref<ItemPool> third(items[2]);
  for (ItemPool* item : items) item->ReturnToPool();
  Step();
  EXPECT_EQ(pool->reusableInstances.size(), 2u);
  EXPECT_FALSE(third);  // the newest parked one is the surplus
}

TEST_F(PoolTest, AutoReturnHappensAfterTheFirstUseOnly) {
  // Set on the template before the first GetInstance, so the instance made from it returns itself.
  // It is active at 4.9 s and parked by 5.1 s, yet after reuse it outlasts 6 s.
  fishTemplate->AutoReturnToPool = true;
  ItemPool* item = pool->GetInstance(fishTemplate);
  Advance(4.9);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  Advance(0.2);
  EXPECT_FALSE(item->gameObject()->activeSelf());
  ItemPool* reused = pool->GetInstance(nullptr);
  ASSERT_EQ(reused, item);
  Advance(6);
  EXPECT_TRUE(reused->gameObject()->activeSelf());
}

TEST_F(PoolTest, AForeignObjectReturnedToThePoolIsDestroyed) {
  struct Other : MonoBehaviour {};
  auto* other = GameObject::Create("other")->AddComponent<Other>();
  Ref<GameObject> ref(other->gameObject());
  static_cast<IObjectPool*>(pool)->ReturnToPool(other);
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(PoolTest, PoolingObjectParksOnlyClassesItWasAskedFor) {
  struct Duck : MonoBehaviour {};
  auto* duck = GameObject::Create("duck")->AddComponent<Duck>();
  Ref<GameObject> first(duck->gameObject());
  PoolingObject::DestroyPooling(duck);  // never asked for: destroyed
  Step();
  EXPECT_FALSE(first);

  auto* probe = GameObject::Create("probe")->AddComponent<Duck>();
  // Nothing is parked yet, so the result is null, but the class is now known and the next
  // DestroyPooling deactivates the probe instead of destroying it.
  EXPECT_EQ(PoolingObject::createPooling(probe), nullptr);  // registers the class
  PoolingObject::DestroyPooling(probe);
  EXPECT_FALSE(probe->gameObject()->activeSelf());
  EXPECT_EQ(PoolingObject::createPooling(probe), probe);
  EXPECT_TRUE(probe->gameObject()->activeSelf());
  // The dictionary is static and outlives the test; left filled, it would carry this Duck
  // registration into later tests.
  PoolingObject::dic_PoolingObject.clear();
}

}  // namespace
}  // namespace hc::test
