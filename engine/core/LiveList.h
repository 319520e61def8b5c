#pragma once

#include <algorithm>
#include <vector>

namespace hc {

// The components an engine system steps each frame (animators, effects, video players). One that
// leaves while the list is being walked (a callback deactivating its object) leaves a hole that
// is swept afterwards; one that joins is stepped from the next walk on. Outside a walk items()
// holds no holes.
template <typename T>
class LiveList {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (walking_)
      *it = nullptr;
    else
      items_.erase(it);
  }
  template <typename Fn>
  void ForEach(Fn&& fn) {
    walking_ = true;
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = items_[i]) fn(*item);
    walking_ = false;
    std::erase(items_, nullptr);
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  bool walking_ = false;
};

}  // namespace hc
