#pragma once

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/Core/GameSingleton.h"

namespace hc {

// A pool keyed by component class. Parking an object of a class that was never asked for destroys
// it; asking registers the class.
class PoolingObject : public GameSingleton<PoolingObject> {
 public:
  template <typename T>
  static T* createPooling(T* _Object) {
    if (!_Object) return nullptr;
    auto it = dic_PoolingObject.find(ShortTypeName(typeid(*_Object)));
    if (it == dic_PoolingObject.end()) {
      dic_PoolingObject[ShortTypeName(typeid(*_Object))];
      return nullptr;
    }
    auto& list = it->second;
    while (!list.empty()) {
      Component* first = list.front().Get();
      list.erase(list.begin());
      if (!first) continue;  // destroyed while parked
      first->gameObject()->SetActive(true);
      return dynamic_cast<T*>(first);
    }
    return nullptr;
  }

  static void DestroyPooling(Component* _Object) {
    if (!_Object) return;
    auto it = dic_PoolingObject.find(ShortTypeName(typeid(*_Object)));
    if (it == dic_PoolingObject.end()) {
      Destroy(_Object->gameObject());
      return;
    }
    _Object->gameObject()->SetActive(false);
    it->second.emplace_back(_Object);
  }

  static inline std::map<std::string, std::vector<Ref<Component>>> dic_PoolingObject;
};

}  // namespace hc
