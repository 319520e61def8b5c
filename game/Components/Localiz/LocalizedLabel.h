#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Localiz/LocalizedStrings.h"

namespace hc {

// A fixed label of a widget ("Completed", "Tap anywhere to throw"): on the Text of its object it
// shows the entry `key` of the table "Game" in the current language, again on every language
// change, and re-applies the language's font and layout when the object has an UpdateLocalize.
class LocalizedLabel : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<LocalizedLabel>& f);
  std::string key;
  // The entry shown instead where the game is played with a keyboard and a mouse (a hint that
  // names the keys); empty shows `key` everywhere.
  std::string desktopKey;

  // The entry this device shows.
  const std::string& shownKey() const;

  // Writes `text` on the label's Text (and its layout); what the table load calls.
  void Apply(const std::string& text);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine LoadStrings();
  LocalizedStrings strings_;
};

}  // namespace hc
