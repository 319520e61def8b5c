#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

// A settings slider: a 400 px track at (100, 300), its fill and a 20 px handle, each in its own
// area the width of the track.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* popup = MakeCanvas();
    Image* track = MakeImage("Music", popup->rectTransform(), {100, 300}, {400, 20});
    slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = RectTransform::Create("Fill Area", RectOf(track));
    fillArea->SetAnchors({0, 0}, {1, 1});
    fillArea->SetSizeDelta({0, 0});
    RectTransform* fill = RectTransform::Create("Fill", fillArea);
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handleArea = RectTransform::Create("Handle Slide Area", RectOf(track));
    handleArea->SetAnchors({0, 0}, {1, 1});
    handleArea->SetSizeDelta({0, 0});
    RectTransform* handle = RectTransform::Create("Handle", handleArea);
    handle->SetAnchors({0.5f, 0}, {0.5f, 1});
    handle->SetSizeDelta({20, 0});
    handle->gameObject()->AddComponent<Image>()->sprite = "circle";
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.Add([this](float v) { events.push_back(v); });
    slider->SetValueWithoutNotify(0.5f);
  }

  float HandleX() { return slider->handleRect->screenRect().center().x; }

  Slider* slider = nullptr;
  std::vector<float> events;
};

TEST_F(SliderTest, SettingTheValueRaisesOneEventPerChange) {
  using V = std::vector<float>;
  slider->SetValue(0.25f);
  EXPECT_EQ(events, V{0.25f});
  slider->SetValue(0.25f);  // unchanged: no event
  slider->SetValue(7.f);    // clamped to the range
  EXPECT_EQ(events, (V{0.25f, 1.f}));
  EXPECT_FLOAT_EQ(slider->value(), 1.f);

  slider->SetValueWithoutNotify(0.8f);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  // The fill and the handle show the value either way.
  ExpectRectNear(slider->fillRect->screenRect(), {100, 300, 320, 20});
  EXPECT_NEAR(HandleX(), 420, 1e-3);

  slider->SetValue(std::nanf(""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "of the slider 'Music' is not a number"));
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(3.6f);
  EXPECT_EQ(events.back(), 4.f);
}

TEST_F(SliderTest, DraggingTheHandleMovesTheValue) {
  // Grabbed 5 px right of its centre and dragged 100 px right: a quarter of the track.
  Down(0, {305, 310});
  EXPECT_TRUE(events.empty());  // grabbing the handle does not jump it
  Move(0, {405, 310});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  Move(0, {900, 310});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  Up(0, {900, 310});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NEAR(events[0], 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(events[1], 1.f);

  // A press on the track jumps the value to the finger.
  Down(0, {140, 310});
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4);
  Up(0, {140, 310});

  // A finger that came down elsewhere, or a slider that is not interactable, changes nothing.
  events.clear();
  Down(1, {700, 600});
  Move(1, {300, 310});
  Up(1, {300, 310});
  slider->SetInteractable(false);
  Down(2, {300, 310});
  Move(2, {450, 310});
  Up(2, {450, 310});
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace hc::test
