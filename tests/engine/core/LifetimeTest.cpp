#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;

class LifetimeTest : public EngineTest {};

TEST_F(LifetimeTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
  Journal& j = journal;
  GameObject* vase = GameObject::Create("vase");
  GameObject* piece = GameObject::Create("piece", vase->transform());
  Probe* p = AddProbe(piece, j, "piece");
  Ref<GameObject> vaseRef(vase);
  Ref<Probe> probeRef(p);

  Destroy(vase);
  EXPECT_TRUE(vaseRef);  // still there for the rest of the frame
  Step();
  EXPECT_FALSE(vaseRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.Get(), nullptr);
  // The piece had its whole frame before leaving.
  EXPECT_THAT(j, ElementsAre("piece.Awake", "piece.OnEnable", "piece.Start", "piece.Update",
                             "piece.LateUpdate", "piece.OnDisable", "piece.OnDestroy"));
  // A slot reused by a new object does not revive the old handle.
  GameObject* other = GameObject::Create("other");
  EXPECT_FALSE(vaseRef);
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(LifetimeTest, DestroyAComponentLeavesTheObject) {
  Journal& j = journal;
  GameObject* g = GameObject::Create("cat");
  Probe* p = AddProbe(g, j, "p");
  Destroy(p);
  Destroy(p);  // twice is harmless
  Destroy(g->transform());
  Step();
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_NE(g->transform(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Transform"));
  EXPECT_EQ(Only(j, "p.OnDestroy").size(), 1u);
}

// Many objects destroyed in one frame leave together: the others keep their order (GetChild reads
// it), each destroyed one still gets its hooks in the order destroyed, and a child destroyed
// alongside its parent goes once.
TEST_F(LifetimeTest, ManyDestroysInOneFrameKeepTheOrderOfWhatStays) {
  Journal& j = journal;
  GameObject* shelf = GameObject::Create("shelf");
  std::vector<GameObject*> books;
  for (int i = 0; i < 8; ++i) {
    books.push_back(GameObject::Create("book" + std::to_string(i), shelf->transform()));
    AddProbe(books.back(), j, "book" + std::to_string(i));
  }
  GameObject* page = GameObject::Create("page", books[5]->transform());
  AddProbe(page, j, "page");
  std::vector<GameObject*> loose;
  for (int i = 0; i < 5; ++i) loose.push_back(GameObject::Create("loose" + std::to_string(i)));
  Step();

  for (int i : {6, 0, 3, 5}) Destroy(books[i]);
  Destroy(page);  // already going with book5
  Destroy(loose[1]);
  Destroy(loose[3]);
  Step();

  std::vector<std::string> left;
  for (int i = 0; i < shelf->transform()->childCount(); ++i)
    left.push_back(shelf->transform()->GetChild(i)->gameObject()->name);
  EXPECT_THAT(left, ElementsAre("book1", "book2", "book4", "book7"));
  std::vector<std::string> roots;
  for (GameObject* g : shelf->scene()->GetRootGameObjects()) roots.push_back(g->name);
  EXPECT_THAT(roots, ElementsAre("shelf", "loose0", "loose2", "loose4"));
  Journal ends;  // the hooks of leaving, without the frame's updates
  for (auto& e : j)
    if (e.ends_with(".OnDisable") || e.ends_with(".OnDestroy")) ends.push_back(e);
  EXPECT_THAT(
      Only(ends, "book"),
      ElementsAre("book6.OnDisable", "book6.OnDestroy", "book0.OnDisable", "book0.OnDestroy",
                  "book3.OnDisable", "book3.OnDestroy", "book5.OnDisable", "book5.OnDestroy"));
  EXPECT_THAT(Only(ends, "page"), ElementsAre("page.OnDisable", "page.OnDestroy"));
}

TEST_F(LifetimeTest, DestroyWithDelayWaitsForGameTime) {
  GameObject* g = GameObject::Create("balloon");
  Ref<GameObject> r(g);
  Destroy(g, 0.5f);
  Advance(0.4);
  EXPECT_TRUE(r);
  Time::timeScale = 0.f;
  Advance(2.0);
  EXPECT_TRUE(r);
  Time::timeScale = 1.f;
  Advance(0.15);
  EXPECT_FALSE(r);
}

// A template with internal references, as a prefab would be.
class Holder : public MonoBehaviour {
 public:
  Ref<Transform> target;
  Ref<GameObject> outside;
  int value = 0;
  void RemapRefs(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(outside);
  }
};

TEST_F(LifetimeTest, InstantiateClonesTheTreeAndPointsInnerRefsAtTheCopy) {
  GameObject* world = GameObject::Create("world");
  GameObject* prefab = GameObject::Create("Cup");
  GameObject* handle = GameObject::Create("Handle", prefab->transform());
  handle->transform()->SetLocalPosition({0, 1, 0});
  prefab->layer = 7;
  prefab->tag = "InteractableObject";
  auto* h = prefab->AddComponent<Holder>();
  h->target = handle->transform();
  h->outside = world;
  h->value = 42;
  prefab->transform()->SetPosition({5, 0, 0});

  GameObject* copy = Instantiate(prefab, Vector3{1, 2, 3}, Quat::identity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Cup(Clone)");
  EXPECT_EQ(copy->layer, 7);
  EXPECT_EQ(copy->tag, "InteractableObject");
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_NE(hc, h);
  EXPECT_EQ(hc->value, 42);
  Transform* copiedHandle = copy->transform()->Find("Handle");
  ASSERT_NE(copiedHandle, nullptr);
  EXPECT_EQ(hc->target.Get(), copiedHandle);  // inner ref follows the copy
  EXPECT_EQ(hc->outside.Get(), world);        // outer ref stays
  EXPECT_NEAR(copiedHandle->position().y, 3.f, 1e-5f);

  // With a parent the local pose is kept.
  Holder* viaComponent = Instantiate(h, world->transform());
  ASSERT_NE(viaComponent, nullptr);
  EXPECT_EQ(viaComponent->transform()->parent(), world->transform());
  EXPECT_NEAR(viaComponent->transform()->localPosition().x, 5.f, 1e-5f);
}

TEST_F(LifetimeTest, InstantiatedObjectsAwakeOnlyOnceTheWholeTreeExists) {
  // Each clone looks for its sibling in Awake; it must find the clone's, not miss it.
  struct Finder : MonoBehaviour {
    bool foundSibling = false;
    void Awake() override {
      foundSibling = transform()->parent() && transform()->parent()->Find("b") != nullptr;
    }
  };
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject::Create("b", root->transform());
  a->AddComponent<Finder>();
  GameObject* copy = Instantiate(root);
  EXPECT_TRUE(copy->transform()->Find("a")->GetComponent<Finder>()->foundSibling);
}

TEST_F(LifetimeTest, InactiveTemplatesCloneInactive) {
  Journal& j = journal;
  GameObject* prefab = GameObject::Create("Fish");
  prefab->SetActive(false);
  AddProbe(prefab, j, "fish");
  GameObject* copy = Instantiate(prefab);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(j.empty());
  copy->SetActive(true);
  EXPECT_THAT(j, ElementsAre("fish.Awake", "fish.OnEnable"));
}

// A template whose Awake clones itself used to recurse until the stack overflowed.
struct Replicator : MonoBehaviour {
  void Awake() override { Instantiate(gameObject()); }
};

TEST_F(LifetimeTest, ACloneChainTooDeepStopsWithOneErrorLine) {
  GameObject::Create("Seed")->AddComponent<Replicator>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nests more than"));
  EXPECT_GT(FindObjectsOfType<Replicator>().size(), 10u);
  // The limit is per chain: a later clone works again.
  log.Clear();
  GameObject* plain = GameObject::Create("Plain");
  EXPECT_NE(Instantiate(plain), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace hc::test
