/*
 * Tests the slider by feeding it pointer events and percents and comparing the stored percent, the
 * fill's size and the knob's place. The fixture writes small images to disk, builds a slider from
 * them at one half and records the callback's reports as pairs of kind and value, where 0 means
 * changed and 1 means released. Most tests compare that whole list, so an extra or missing report
 * fails as well.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "ui/ButtonWidget.h"
#include "ui/SliderWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CSliderWidget;
using QVX::stratum::ui::CSliderWidget_EventType;

// A 200 x 20 bar centred on the origin (x from -100 to 100) with a 20 x 20 knob.
class SliderTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        WriteSolidPng("images/bar/base.png", 200, 20);
        WriteSolidPng("images/bar/fill.png", 200, 20);
        for (const char* face : {"normal", "over", "clicked"}) WriteSolidPng(std::string("images/knob/") + face + ".png", 20, 20);
    }
    CSliderWidget* MakeSlider(bool knob) {
        CSliderWidget* s = CSliderWidget::Create();
        made.push_back(s);
        s->SetImages("images/bar/base.png", "images/bar/fill.png", knob ? "images/knob" : "");
        // The false argument keeps the change silent, so events is still empty when a test begins.
        s->SetPercent(false, 0.5f);
        s->SetCallback([this](CSliderWidget*, CSliderWidget_EventType kind, float value) {
            events.emplace_back(kind, value);
        });
        return s;
    }
    // The knob's centre on the screen.
    static float KnobX(CSliderWidget* s) {
        // The corners are those of the last bounds update, so they are refreshed before reading.
        // Corners 0 and 2 are opposite, and their average is the centre.
        s->GetButton()->UpdateBounds();
        const auto& c = s->GetButton()->GetCorners();
        return (c[0].x + c[2].x) * 0.5f;
    }
    std::vector<std::pair<int, float>> events;
};

TEST_F(SliderTest, DragPastEitherEndHoldsTheEndAndReleasesOnce) {
    CSliderWidget* s = MakeSlider(true);
    ASSERT_FLOAT_EQ(KnobX(s), 0.0f);
    EXPECT_EQ(s->OnMouseDown(Vector(0, 0), 0), ReturnCodes::ReturnCodes_Handled);
    s->OnMouseMove(Vector(400, 5));
    EXPECT_FLOAT_EQ(s->GetPercent(), 1.0f);
    s->OnMouseMove(Vector(-400, 5));
    EXPECT_FLOAT_EQ(s->GetPercent(), 0.0f);
    // The release arrives far outside the bar, yet it still ends the drag and reports the last
    // percent once.
    s->OnMouseUp(Vector(-400, 5), 0);
    const std::vector<std::pair<int, float>> want = {{0, 1.0f}, {0, 0.0f}, {1, 0.0f}};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(s->IsDragging());
}

TEST_F(SliderTest, ClickOnTheBarJumpsThereThenReportsChangedAndReleased) {
    CSliderWidget* s = MakeSlider(true);
    // The knob covers x from -10 to 10 at one half, so a press at 50 hits the bare bar and starts
    // no drag. The percent is (50 + 100) / 200 = 0.75.
    s->OnMouseDown(Vector(50, 0), 0);
    EXPECT_FALSE(s->IsDragging());
    s->OnMouseUp(Vector(50, 0), 0);
    const std::vector<std::pair<int, float>> want = {{0, 0.75f}, {1, 0.75f}};
    EXPECT_EQ(events, want);
    EXPECT_FLOAT_EQ(KnobX(s), 50.0f);
}

TEST_F(SliderTest, PercentAboveOneIsStoredAndDrawnAsOne) {
    CSliderWidget* s = MakeSlider(true);
    s->SetPercent(false, 1.5f);
    EXPECT_FLOAT_EQ(s->GetPercent(), 1.0f);
    // A full fill, the knob on the bar's end rather than past it.
    EXPECT_FLOAT_EQ(s->GetFill()->GetCrop().x, 1.0f);
    EXPECT_FLOAT_EQ(s->GetFill()->GetSize().x, 200.0f);
    // The knob's centre travels the full bar, so at 1 half of the knob hangs over the end.
    EXPECT_FLOAT_EQ(KnobX(s), 100.0f);
    // The lower end is held too: -2 gives an empty fill, not a negative width.
    s->SetPercent(false, -2.0f);
    EXPECT_FLOAT_EQ(s->GetFill()->GetSize().x, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, WithoutAKnobThePointerIsIgnored) {
    CSliderWidget* s = MakeSlider(false);
    EXPECT_EQ(s->OnMouseDown(Vector(50, 0), 0), ReturnCodes::ReturnCodes_NotHandled);
    s->OnMouseMove(Vector(60, 0));
    EXPECT_EQ(s->OnMouseUp(Vector(50, 0), 0), ReturnCodes::ReturnCodes_NotHandled);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(s->GetPercent(), 0.5f);
    // Fitting a thumb without a knob leaves it a display.
    s->FitButtonAsThumb(0.5f);
    EXPECT_EQ(s->GetButtonFollowsFill(), 1);
}

// The slider takes its width from the 200 pixel base image. No test writes missing.png, yet the
// fill must still hold a texture resource.
TEST_F(SliderTest, LayoutAttributesBuildTheSliderAndAMissingImageShowsThePlaceholder) {
    CBaseWidget* root = LoadText(
        "<root><object type='slider' name='s' base='images/bar/base.png' fill='images/bar/missing.png'"
        " button='images/knob' fill_offset_x='3' percent='0.25'/></root>");
    auto* s = dynamic_cast<CSliderWidget*>(root->GetChildByName("s", false));
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetPercent(), 0.25f);
    EXPECT_FLOAT_EQ(s->GetSize().x, 200.0f);
    EXPECT_FLOAT_EQ(s->GetFill()->GetPosition().x, 3.0f);
    ASSERT_NE(s->GetButton(), nullptr);
    EXPECT_NE(s->GetFill()->GetTextureResource(), nullptr);
}

}  // namespace
}  // namespace widget_test
