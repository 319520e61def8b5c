#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>

namespace hc {

// An insertion-ordered set: a linked list of the items and a map from each item to its node, so
// adding, removing and looking up take constant time and enumeration keeps the order of adding.
// The map's hash and equality can be given (for handles that compare by identity).
template <typename T, typename Hash = std::hash<T>, typename Equal = std::equal_to<T>>
class LinkedSet {
 public:
  using List = std::list<T>;
  using const_iterator = typename List::const_iterator;

  LinkedSet() = default;
  explicit LinkedSet(Hash hash, Equal equal = Equal()) : nodes_(0, std::move(hash), equal) {}
  // A copy links its own nodes: the map's iterators must point into its own list.
  LinkedSet(const LinkedSet& other)
      : nodes_(0, other.nodes_.hash_function(), other.nodes_.key_eq()) {
    for (const T& t : other.items_) Add(t);
  }
  LinkedSet& operator=(const LinkedSet& other) {
    if (this != &other) {
      Clear();
      for (const T& t : other.items_) Add(t);
    }
    return *this;
  }

  // Appends t and returns true when it was absent; otherwise changes nothing and returns false.
  bool Add(const T& t) {
    if (nodes_.find(t) != nodes_.end()) return false;
    items_.push_back(t);
    nodes_.emplace(t, std::prev(items_.end()));
    return true;
  }
  // Unlinks t and returns true when it was present.
  bool Remove(const T& t) {
    auto it = nodes_.find(t);
    if (it == nodes_.end()) return false;
    items_.erase(it->second);
    nodes_.erase(it);
    return true;
  }
  void Clear() {
    items_.clear();
    nodes_.clear();
  }
  bool Contains(const T& t) const { return nodes_.find(t) != nodes_.end(); }
  size_t Count() const { return items_.size(); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  List items_;
  std::unordered_map<T, typename List::iterator, Hash, Equal> nodes_;
};

}  // namespace hc
