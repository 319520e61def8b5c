#pragma once

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace hc::detail {

// The first live-or-waking component of exactly type T (a final class with an out-of-line
// virtual, so it has a single type_info object and comparing addresses is exact).
template <typename T>
T* ExactComponent(const GameObject& g) {
  for (size_t i = 1; i < g.componentCount(); ++i) {  // 0 is the Transform
    Component* c = g.componentAt(i);
    if (&typeid(*c) == &typeid(T) && !c->isDestroying()) return static_cast<T*>(c);
  }
  return nullptr;
}

}  // namespace hc::detail
