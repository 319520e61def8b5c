#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/Core.h"
#include "game/Core/IObjectPool.h"
#include "game/Core/IPoolable.h"

namespace hc {

// A pool of one template's instances: parked instances are hidden children of the pool's object,
// the last parked handed out first.
template <typename T>
class GenericObjectPool : public MonoBehaviour, public IObjectPool {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IPoolable, T>,
                "pooled objects are poolable components");

 public:
  Ref<T> template_;  // the object new instances are made from
  int maxItemInPool = 1000;
  std::vector<Ref<T>> reusableInstances;  // a stack: back() is the top

  // A parked instance if the top one still exists, else a new one from the template (or null
  // without a template).
  T* GetTemplateInstance() {
    if (!reusableInstances.empty()) {
      T* top = reusableInstances.back().Get();
      reusableInstances.pop_back();
      if (top) {
        top->transform()->SetParent(nullptr, true);
        top->transform()->SetLocalPosition(Vec3::zero);
        top->gameObject()->SetActive(true);
        top->SetOrgin(this);
        top->PrepareToUse();
        return top;
      }
    }
    T* t = template_.Get();
    if (!t) return nullptr;
    T* made = Instantiate(t);
    if (!made) return nullptr;
    // Templates are kept hidden in the scene, so a new copy is shown like a reused one.
    made->gameObject()->SetActive(true);
    made->SetOrgin(this);
    made->PrepareToUse();
    return made;
  }

  void ReturnToPool(T* instance) {
    if (!instance) return;
    instance->gameObject()->SetActive(false);
    instance->transform()->SetParent(transform());
    instance->transform()->SetLocalPosition(Vec3::zero);
    reusableInstances.emplace_back(instance);
    // Over the limit: the newest parked go first.
    while (static_cast<int>(reusableInstances.size()) > std::max(0, maxItemInPool)) {
      T* surplus = reusableInstances.back().Get();
      reusableInstances.pop_back();
      if (surplus) Destroy(surplus->gameObject());
    }
  }

  void ReturnToPool(Object* instance) override {
    if (!instance) return;
    if (T* t = dynamic_cast<T*>(instance)) {
      ReturnToPool(t);
    } else if (auto* c = dynamic_cast<Component*>(instance)) {
      Destroy(c->gameObject());
    } else {
      Destroy(instance);
    }
  }

  // Switches the template; a different one empties the pool.
  T* TemplatePool(T* value) {
    if (value && value != template_.Get()) {
      template_ = value;
      ClearLstPool();
    }
    return template_.Get();
  }

  void ClearLstPool() {
    while (!reusableInstances.empty()) {
      T* t = reusableInstances.back().Get();
      reusableInstances.pop_back();
      if (t) Destroy(t->gameObject());
    }
  }
};

}  // namespace hc
