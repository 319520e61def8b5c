#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Collider;

// A key lying in the house. It is there only once the main chain is past position 7 and until it
// has been collected; the cat collects it by touching it, and it flies to the HUD's key counter,
// which counts it (and saves it as collected) when it lands.
class Key : public MonoBehaviour {
 public:
  static constexpr int kShownAbove = 7;  // main position the chain must pass for keys to show

  int keyID = 0;  // this key's collected flag in saved progress
  // The main position from which a touch collects the key; before it the key lies where it is.
  // The house keeps its keys for the key quest, so that they cannot all be gone before it.
  int collectFromMainQuest = 0;

  static void Describe(Fields<Key>& f);

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider* other) override;

  // Shows or hides the key for the saved main position and its collected flag.
  void UpdateShown();
  // Whether the key belongs in the house now.
  bool ShouldShow() const;

 private:
  void Collect();
  // Keeps the key listening to the main-quest card while the chain has not reached it yet.
  void Listen(bool on);
  bool listening_ = false;
  bool collected_ = false;
};

}  // namespace hc
