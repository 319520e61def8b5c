// The main-quest card, the side-quest lines and the anger meter.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ui/Ui.h"
#include "game/Components/UI/UIMainQuest.h"
#include "game/Components/UI/UIMakeDoduzeAngry.h"
#include "game/Components/UI/UISideQuest.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// Feeds the quest widgets directly, without the HUD or quest logic, and follows their text,
// animations and saved results. Each quest card or line is built by hand under a shared layout
// list with just the parts the test needs. Content is set first, then progress or completion, and
// Advance moves game time through the animation. The anger meter stands apart and only counts its
// updates.
class QuestCardsTest : public EngineTest {
 protected:
  QuestCardsTest() {
    Time::timeScale = 1.f;
    list = RectTransform::Create("QuestTab");
    list->gameObject()->AddComponent<VerticalLayoutGroup>();
  }
  static Text* AddText(RectTransform* parent, const char* name) {
    return RectTransform::Create(name, parent)->gameObject()->AddComponent<Text>();
  }
  RectTransform* list = nullptr;
};

TEST_F(QuestCardsTest, SideQuestTextReplacesTheTargetOnceAndAppendsProgress) {
  RectTransform* rt = RectTransform::Create("Line", list);
  auto* line = rt->gameObject()->AddComponent<UISideQuest>();
  line->sideQuestText = AddText(rt, "Text");
  line->SetContent("Throw {target} vases ({target} in all)");
  line->SetProcess(1, 3);
  EXPECT_EQ(line->sideQuestText->text(), "Throw 3 vases (3 in all) 1/3");
  // The first call turned both placeholders into 3, so a new target of 5 changes only the counter
  // at the end.
  line->SetProcess(2, 5);  // the placeholder is gone: the first target stays
  EXPECT_EQ(line->sideQuestText->text(), "Throw 3 vases (3 in all) 2/5");
  line->SetContent("Sleep");
  line->SetProcess(0, 0);  // nothing to count: no progress
  EXPECT_EQ(line->sideQuestText->text(), "Sleep");
}

TEST_F(QuestCardsTest, ACompletedSideQuestTicksShrinksAndLeavesTheList) {
  RectTransform* rt = RectTransform::Create("Line", list);
  auto* line = rt->gameObject()->AddComponent<UISideQuest>();
  GameObject* tick = RectTransform::Create("Tick", rt)->gameObject();
  line->sideQuestTick = tick;
  line->SetContent("Sleep");
  EXPECT_FALSE(tick->activeSelf());
  line->Complete();
  EXPECT_TRUE(tick->activeSelf());
  // At 1.5 s the line is still in the list but already shrinking; by 2.1 s in total it has been
  // switched off.
  Advance(1.5);
  EXPECT_TRUE(rt->gameObject()->activeSelf());
  EXPECT_LT(rt->transform()->localScale().x, 1.f);
  Advance(0.6);
  EXPECT_FALSE(rt->gameObject()->activeSelf());
}

// The quest system has saved the completion before the card shows it: the card leaves the saved
// values alone and asks for the next quest once it is gone.
TEST_F(QuestCardsTest, ACompletedMainQuestCardShrinksAwayThenAsksForTheNextQuest) {
  Prefs::CURRENT_MAIN_QUEST(4);
  Prefs::MAIN_QUEST_PROCESS(0);
  Prefs::SAVE_LEVEL_XP(25);
  RectTransform* rt = RectTransform::Create("Card", list);
  auto* card = rt->gameObject()->AddComponent<UIMainQuest>();
  card->mainQuestText = AddText(rt, "Text");
  card->EXPText = AddText(rt, "EXP");
  card->completedRT = RectTransform::Create("Completed", rt);
  int next = 0;
  card->OnNextMainQuest.Add([&] { ++next; });

  card->SetContent("Break things", 20);
  card->SetProcess(4, 5);
  EXPECT_EQ(card->mainQuestText->text(), "Break things 4/5");
  EXPECT_EQ(card->EXPText->text(), "20 XP");
  EXPECT_EQ(card->completedRT->sizeDelta(), UIMainQuest::kStripSize);
  EXPECT_FALSE(card->completedRT->gameObject()->activeSelf());

  card->Complete();
  EXPECT_FALSE(card->mainQuestText->gameObject()->activeSelf());
  Advance(0.6);
  EXPECT_EQ(card->completedRT->sizeDelta(), UIMainQuest::kStripCompletedSize);
  Advance(0.7);  // 1 s on show, then the shrink
  EXPECT_TRUE(rt->gameObject()->activeSelf());
  EXPECT_EQ(next, 0);
  Advance(0.3);
  EXPECT_FALSE(rt->gameObject()->activeSelf());
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 4);
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 25);
  EXPECT_EQ(next, 1);
}

TEST_F(QuestCardsTest, TheCardStandsStillUnderAPopup) {
  RectTransform* rt = RectTransform::Create("Card", list);
  auto* card = rt->gameObject()->AddComponent<UIMainQuest>();
  card->SetContent("Sleep", 10);
  card->Complete();
  Time::timeScale = 0.f;
  // Five seconds at time scale 0 would be more than enough to finish the animation, so a card
  // still showing proves that it runs on game time.
  Advance(5.0);
  EXPECT_TRUE(rt->gameObject()->activeSelf());
  Time::timeScale = 1.f;
  Advance(1.6);
  EXPECT_FALSE(rt->gameObject()->activeSelf());
}

// The HUD hidden for a while after a completion (the cat's fall after Doduze's strike hides every
// canvas): shown again, the card still goes, and asks for the next quest once. Hidden before the
// completion, while the card waits, and while it shrinks.
TEST_F(QuestCardsTest, ACardHiddenWhileItCompletesStillGoesAndAsksForTheNextQuestOnce) {
  struct Case {
    const char* name;
    double hideAfter;  // seconds after Complete; negative: hidden before it
  };
  for (const Case& c : {Case{"hidden first", -1.0}, Case{"hidden on show", 0.4},
                        Case{"hidden while shrinking", 1.2}}) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = RectTransform::Create("Card", list);
    auto* card = rt->gameObject()->AddComponent<UIMainQuest>();
    int next = 0;
    card->OnNextMainQuest.Add([&] { ++next; });
    card->SetContent("Open the chest", 40);
    Advance(0.5);
    if (c.hideAfter < 0) list->gameObject()->SetActive(false);
    card->Complete();
    if (c.hideAfter >= 0) {
      Advance(c.hideAfter);
      list->gameObject()->SetActive(false);
    }
    Advance(3.0);
    list->gameObject()->SetActive(true);
    Advance(3.0);
    EXPECT_FALSE(rt->gameObject()->activeSelf());
    EXPECT_EQ(next, 1);
    Object::Destroy(rt->gameObject());
    Advance(0.1);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(QuestCardsTest, TheAngerMeterReportsFromItsTenthStepOn) {
  auto* meter = RectTransform::Create("Anger")->gameObject()->AddComponent<UIMakeDoduzeAngry>();
  meter->slider = RectTransform::Create("Fill")->gameObject()->AddComponent<Image>();
  int reports = 0;
  meter->OnMainQuestProgress.Add([&] { ++reports; });
  struct Step {
    int current, reports;
    float fill;
  };
  // Each update adds a tenth, so nine of them fill the meter to 0.9 without a report.
  for (int i = 0; i < 9; ++i) meter->UpdatePercent();
  EXPECT_EQ(reports, 0);
  EXPECT_FLOAT_EQ(meter->slider->fillAmount, 0.9f);
  for (Step s : {Step{10, 1, 1.f}, Step{11, 2, 1.1f}, Step{12, 3, 1.2f}}) {
    meter->UpdatePercent();
    EXPECT_EQ(meter->current, s.current);
    EXPECT_EQ(reports, s.reports) << s.current;
    // The count keeps rising past ten and each further step reports again, but the drawn fill
    // stops at 1: step 12 asks for 1.2 and draws 1.
    EXPECT_FLOAT_EQ(meter->slider->fill(), std::min(s.fill, 1.f));
  }
  meter->ResetAngry();
  EXPECT_EQ(meter->current, 0);
  EXPECT_FLOAT_EQ(meter->slider->fillAmount, 0.f);
  // After the reset the meter has to climb from zero again, so this first step adds no report to
  // the three already made.
  meter->UpdatePercent();
  EXPECT_EQ(reports, 3);
}

}  // namespace
}  // namespace hc::test
