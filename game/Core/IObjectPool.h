#pragma once

namespace hc {

class Object;

// A pool that takes instances back.
class IObjectPool {
 public:
  virtual ~IObjectPool() = default;
  virtual void ReturnToPool(Object* instance) = 0;
};

}  // namespace hc
