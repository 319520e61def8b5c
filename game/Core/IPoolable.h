#pragma once

namespace hc {

class IObjectPool;

// A component that can be parked in a pool and handed out again. It knows the pool it came from.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual IObjectPool* Orgin() const = 0;
  virtual void SetOrgin(IObjectPool* pool) = 0;
  virtual void PrepareToUse() = 0;
  virtual void ReturnToPool() = 0;
};

}  // namespace hc
