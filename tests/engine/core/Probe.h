#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace hc::test {

// Writes every hook it receives to a journal as "<label>.<Hook>".
class Probe : public MonoBehaviour {
 public:
  Probe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
  Journal* journal = nullptr;
  std::string label = "p";
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onStart;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (auto f = onStart) f(*this);
  }
  void Update() override {
    Note("Update");
    if (auto f = onUpdate) f(*this);  // a copy: the callback may replace itself
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  void Note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

inline Probe* AddProbe(GameObject* g, Journal& j, std::string label) {
  return g->AddComponent<Probe>(&j, std::move(label));
}

// Journal entries whose text starts with a prefix, in order.
inline Journal Only(const Journal& j, const std::string& prefix) {
  Journal out;
  for (auto& e : j)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace hc::test
