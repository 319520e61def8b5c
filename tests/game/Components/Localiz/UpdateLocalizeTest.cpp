/*
 * Checks how a text widget gets its font: the stored language index picks a family and the
 * widget's flags pick one style within it. Each test writes the index to the preferences, calls
 * UpdateTransform by hand and compares the font with the manager's fields.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ui/Ui.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class UpdateLocalizeTest : public EngineTest {
 protected:
  // The flags are set after the component is added, so they take effect at the next
  // UpdateTransform call.
  UpdateLocalize* MakeWidget(bool ui, bool threeD, bool outlined) {
    RectTransform* rt = RectTransform::Create("label");
    rt->gameObject()->AddComponent<Text>();
    auto* u = rt->gameObject()->AddComponent<UpdateLocalize>();
    u->ui = ui;
    u->_3D = threeD;
    u->outlined = outlined;
    return u;
  }
  static std::string Font(UpdateLocalize* u) { return u->GetComponent<Text>()->fontFamily(); }
};

TEST_F(UpdateLocalizeTest, TheStoredLanguagePicksTheFamilyAndTheFlagsPickTheStyle) {
  LocalizeManager* lm = LocalizeManager::Instance();
  UpdateLocalize* flat = MakeWidget(true, true, true);  // the first flag wins
  UpdateLocalize* threeD = MakeWidget(false, true, false);
  UpdateLocalize* outlined = MakeWidget(false, false, true);
  UpdateLocalize* none = MakeWidget(false, false, false);
  // Taken before any update: a widget with no flag set must keep this font through each language.
  std::string before = Font(none);

  struct Case {
    int language;
    std::string ui, threeD, outlined;
  };
  // The ordinary fonts come after Japanese, Chinese and Korean, so those rows also show that a
  // widget is switched back. Index -1 gets the same fonts as 1.
  for (const Case& c :
       {Case{4, lm->uiJP, lm->_3DJP, lm->outlinedJP}, Case{0, lm->uiCN, lm->_3DCN, lm->outlinedCN},
        Case{5, lm->uiKR, lm->_3DKR, lm->outlinedKR},
        Case{1, lm->uiNormal, lm->_3DNormal, lm->outlinedNormal},
        Case{-1, lm->uiNormal, lm->_3DNormal, lm->outlinedNormal}}) {
    Prefs::SAVE_LANGUAGE(c.language);
    for (UpdateLocalize* u : {flat, threeD, outlined, none}) u->UpdateTransform();
    EXPECT_EQ(Font(flat), c.ui) << c.language;
    EXPECT_EQ(Font(threeD), c.threeD) << c.language;
    EXPECT_EQ(Font(outlined), c.outlined) << c.language;
    EXPECT_EQ(Font(none), before) << c.language;
  }
  // If the two styles shared a font, the loop above could not tell a wrong flag choice from a
  // right one.
  EXPECT_NE(lm->uiJP, lm->_3DJP);
}

TEST_F(UpdateLocalizeTest, AnInactiveWidgetGetsTheFontButNoRebuildRoutine) {
  UpdateLocalize* u = MakeWidget(true, false, false);
  u->gameObject()->SetActive(false);
  Prefs::SAVE_LANGUAGE(4);
  // Called directly on an inactive object, the font change goes through at once; only the routine
  // needs an active object and has to be skipped.
  u->UpdateTransform();
  EXPECT_EQ(Font(u), LocalizeManager::Instance()->uiJP);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "inactive"));  // no routine was tried
}

}  // namespace
}  // namespace hc::test
