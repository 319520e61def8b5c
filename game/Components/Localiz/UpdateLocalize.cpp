/*
 * Matches a text widget's font to the stored language and then rebuilds the layout around it.
 * SetText is the entry for callers: it writes the string first, then runs UpdateTransform, which
 * sets the font at once and leaves the rebuild to a coroutine.
 */
#include "game/Components/Localiz/UpdateLocalize.h"

#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Utils/Prefs.h"

namespace hc {

Text* UpdateLocalize::text() {
  if (!_text) _text = GetComponent<Text>();
  return _text.Get();
}

void UpdateLocalize::SetText(Text& text, const std::string& value) {
  text.SetText(value);
  if (auto* localize = text.GetComponent<UpdateLocalize>()) localize->UpdateTransform();
}

void UpdateLocalize::UpdateTransform() {
  // The stored language decides, not the package's selection: 0 Chinese, 4 Japanese, 5 Korean.
  const LocalizeManager* lm = LocalizeManager::Instance();
  // Slots are flat UI, 3D and outlined, in the order the flags are tested below.
  const std::string* fonts[3];
  switch (Prefs::SAVE_LANGUAGE()) {
    case 0:
      fonts[0] = &lm->uiCN, fonts[1] = &lm->_3DCN, fonts[2] = &lm->outlinedCN;
      break;
    case 4:
      fonts[0] = &lm->uiJP, fonts[1] = &lm->_3DJP, fonts[2] = &lm->outlinedJP;
      break;
    case 5:
      fonts[0] = &lm->uiKR, fonts[1] = &lm->_3DKR, fonts[2] = &lm->outlinedKR;
      break;
    default:
      fonts[0] = &lm->uiNormal, fonts[1] = &lm->_3DNormal, fonts[2] = &lm->outlinedNormal;
      break;
  }
  // The first flag set wins, and `ui` is on by default: with `ui` and `outlined` both true the
  // flat font is used. With none set the font stays as it is.
  const std::string* chosen = ui ? fonts[0] : _3D ? fonts[1] : outlined ? fonts[2] : nullptr;
  if (chosen) {
    if (Text* t = text())
      t->SetFontFamily(*chosen);
    else
      Log::Warning("UpdateLocalize on '", gameObject()->name, "' has no Text to give the font to");
  }
  // On an inactive object the font is still set, but no rebuild is scheduled.
  if (gameObject()->activeInHierarchy()) StartCoroutine(IEWaitThenUpdate());
}

Routine UpdateLocalize::IEWaitThenUpdate() {
  co_await WaitForEndOfFrame();
  if (RectTransform* rect = rectTransformUpdate.Get())
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UpdateLocalize::Describe(Fields<UpdateLocalize>& f) {
  f.Add("rectTransformUpdate", &UpdateLocalize::rectTransformUpdate)
      .Add("ui", &UpdateLocalize::ui)
      .Add("_3D", &UpdateLocalize::_3D)
      .Add("outlined", &UpdateLocalize::outlined)
      .Internal("_text", &UpdateLocalize::_text)
      .Method("UpdateTransform", &UpdateLocalize::UpdateTransform);
}

}  // namespace hc
