#pragma once

#include "engine/core/Core.h"
#include "game/Core/IObjectPool.h"
#include "game/Core/IPoolable.h"

namespace hc {

// A poolable component: returning it hands it to the pool it came from, if that pool still exists.
class GenericPoolableObject : public MonoBehaviour, public IPoolable {
 public:
  IObjectPool* Orgin() const override { return orginObject_ ? orgin_ : nullptr; }
  void SetOrgin(IObjectPool* pool) override {
    orgin_ = pool;
    orginObject_ = dynamic_cast<Object*>(pool);
  }
  void PrepareToUse() override {}
  void ReturnToPool() override {
    if (IObjectPool* pool = Orgin()) pool->ReturnToPool(this);
  }

 private:
  IObjectPool* orgin_ = nullptr;
  Ref<Object> orginObject_;  // reads null once the pool's component is destroyed
};

}  // namespace hc
