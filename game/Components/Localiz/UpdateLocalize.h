#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hc {

// On a text widget: gives it the font of the stored language and refreshes the layout around it
// once the frame has drawn the new text.
class UpdateLocalize : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UpdateLocalize>& f);
  Ref<RectTransform> rectTransformUpdate;  // optional: the layout to rebuild
  bool ui = true;
  bool _3D = false;
  bool outlined = false;

  // Callers run this right after they put a localized text on the widget.
  void UpdateTransform();
  // Puts `value` on `text` and, when the widget carries an UpdateLocalize, refreshes it.
  static void SetText(Text& text, const std::string& value);
  Routine IEWaitThenUpdate();

 private:
  Text* text();
  Ref<Text> _text;
};

}  // namespace hc
