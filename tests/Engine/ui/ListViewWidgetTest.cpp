/*
 * Tests the scrolling list through its public calls, with a hand-driven clock and a real input
 * manager in place of live input. The fixture builds a list whose content is 200 pixels longer
 * than its window, and the tests read the result back as the y position of the container that
 * holds the items. Presses, moves and releases go straight to the list, while the wheel tests set
 * the pointer through the input manager. Later tests attach a slider, where the scroll position
 * and the slider's percent drive each other, and check the stencil clip and the layout attributes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "ImageTestSupport.h"
#include "core/FakeTimeManager.h"
#include "core/InputManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CListViewWidget;
using QVX::stratum::ui::CSliderWidget;
using QVX::stratum::ui::WidgetEvent_MouseUpInside;

// A vertical list of 100 x 300 centred on the origin (y from -150 to 150) holding five items of
// 100 x 100 with no gap: 500 pixels of content.
class ListViewTest : public ImageTest {
protected:
    // The services point at members of this fixture, so time moves only when a test calls
    // clock.Advance. Each item records its own index on a release inside it, which lets a test
    // tell which item was clicked and whether a drag suppressed the click.
    void SetUp() override {
        ImageTest::SetUp();
        services.timer = &clock;
        services.input = &input;
        list = CListViewWidget::Create();
        made.push_back(list);
        list->SetSizeF(100, 300, 0);
        list->SetItemsDistance(0);
        for (int i = 0; i < 5; ++i) {
            CBaseWidget* item = Make("item");
            item->SetSizeF(100, 100, 0);
            item->SetCatchTouch(true);
            item->SetListener([this, i](CBaseWidget*, QVX::stratum::ui::CBaseWidget_EventType kind,
                                        QVX::stratum::ui::CBaseWidget_EventData) {
                if (kind == WidgetEvent_MouseUpInside) clicked.push_back(i);
                return ReturnCodes::ReturnCodes_NotHandled;
            });
            list->AddItem(item);
        }
    }
    // Zero shows the top of the content and negative values show what lies further down; the
    // lowest value here is 300 - 500 = -200.
    float ScrollPosition() const { return list->GetContainer()->GetPosition().y; }
    void Press(float y) { list->OnMouseDown(Vector(0, y), 0); }
    void MoveTo(float y) { list->OnMouseMove(Vector(0, y)); }
    void Release(float y) { list->OnMouseUp(Vector(0, y), 0); }

    QVX::CFakeTimeManager clock;
    QVX::CInputManager input;
    CListViewWidget* list = nullptr;
    std::vector<int> clicked;
};

struct ScrollCase {
    float to;
    float expected;
};
// GoogleTest prints a parameter through this operator, so a failing case reads as
// "-260_gives_-200" rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScrollCase& c) { return out << c.to << "_gives_" << c.expected; }

class ListViewScroll : public ListViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ListViewScroll, HoldsThePositionBetweenListMinusContentAndZero) {
    // The expected positions below hold only for 500 pixels of content, so a wrong layout stops
    // the test here.
    ASSERT_FLOAT_EQ(list->GetContainer()->GetSize().y, 500.0f);
    list->Scroll(GetParam().to);
    EXPECT_FLOAT_EQ(ScrollPosition(), GetParam().expected);
}

// 50 is above the range and is held at 0, -260 is below it and is held at 300 - 500 = -200, and
// -120 lies inside and is kept.
INSTANTIATE_TEST_SUITE_P(Positions, ListViewScroll,
                         ::testing::Values(ScrollCase{50, 0}, ScrollCase{-260, -200}, ScrollCase{-120, -120}));

TEST_F(ListViewTest, OneWheelStepMovesAQuarterOfTheList) {
    // OnMouseWheel takes no position, so the pointer has to be placed through the input manager
    // first.
    input.SetMousePosition(0, 0, false);
    EXPECT_EQ(list->OnMouseWheel(-1), ReturnCodes::ReturnCodes_Handled);
    // A quarter of the 300 pixel list is 75, and a negative step moves the content up.
    EXPECT_FLOAT_EQ(ScrollPosition(), -75.0f);
    // Outside the list the wheel is not the list's.
    input.SetMousePosition(300, 0, false);
    EXPECT_EQ(list->OnMouseWheel(-1), ReturnCodes::ReturnCodes_NotHandled);
    EXPECT_FLOAT_EQ(ScrollPosition(), -75.0f);
}

TEST_F(ListViewTest, ADragOfAHundredPixelsInAFifthOfASecondCoastsAndComesToRest) {
    Press(0);
    // The move that turns a press into a drag does not scroll. Later moves are measured from this
    // point, so y = -120 gives -120 - (-20) = -100.
    MoveTo(-20);  // the drag starts here
    EXPECT_TRUE(list->IsDragged());
    EXPECT_FLOAT_EQ(ScrollPosition(), 0.0f);
    clock.Advance(200);
    MoveTo(-120);
    EXPECT_FLOAT_EQ(ScrollPosition(), -100.0f);
    Release(-120);
    // The inertia keeps the sign of the drag, so the list coasts on in the same direction.
    EXPECT_FLOAT_EQ(list->GetInertia(), -12.5f);
    // Each step takes 6.25 off the inertia, which agrees with the default stopage of 100 over
    // 0.0625 seconds: -12.5, then -6.25, then exactly 0. The step is a power of two, so these
    // values carry no rounding error.
    list->Update(0.0625f);
    EXPECT_FLOAT_EQ(list->GetInertia(), -6.25f);
    list->Update(0.0625f);
    EXPECT_EQ(list->GetInertia(), 0.0f);
    EXPECT_LT(ScrollPosition(), -100.0f);
}

// At rest item 0 covers y from -150 to -50, so the press at -100 lands on it. Five pixels of
// movement still count as a click; fifty make a drag, and the item then gets no release inside.
TEST_F(ListViewTest, AShortPressClicksTheItemAndADragDoesNot) {
    Press(-100);
    MoveTo(-95);
    Release(-95);
    EXPECT_EQ(clicked, std::vector<int>{0});
    clicked.clear();
    Press(-100);
    MoveTo(-50);
    Release(-50);
    EXPECT_TRUE(clicked.empty());
}

// The clock does not advance between press and release, so the drag has covered 90 pixels in zero
// time. The speed must come out as 0 and not as a division by that time.
TEST_F(ListViewTest, AReleaseInThePressTurnAndAReleaseWithoutAPressGiveNoSpeed) {
    Press(0);
    MoveTo(-50);
    MoveTo(-90);
    Release(-90);
    EXPECT_EQ(list->GetInertia(), 0.0f);
    // A release that follows no press of the list measures nothing.
    clock.Advance(100);
    Release(100);
    EXPECT_EQ(list->GetInertia(), 0.0f);
}

TEST_F(ListViewTest, ContentAsLongAsTheListStaysStillWithoutNaN) {
    // With 500 pixels of list and 500 of content the scroll range is empty, so a percent computed
    // as position over range would be 0 / 0.
    list->SetSizeF(100, 500, 0);
    CSliderWidget* bar = CSliderWidget::Create();
    made.push_back(bar);
    bar->SetSizeF(20, 100, 0);
    list->SetSlider(bar);
    list->Scroll(-10);
    EXPECT_EQ(ScrollPosition(), 0.0f);
    EXPECT_FALSE(std::isnan(bar->GetPercent()));
}

TEST_F(ListViewTest, TheSliderBecomesAThumbOfTheVisibleShareAndFollowsTheScroll) {
    WriteSolidPng("images/bar/base.png", 200, 20);
    WriteSolidPng("images/bar/fill.png", 200, 20);
    WriteSolidPng("images/knob/normal.png", 20, 20);
    CSliderWidget* bar = CSliderWidget::Create();
    made.push_back(bar);
    bar->SetImages("images/bar/base.png", "images/bar/fill.png", "images/knob");
    list->SetSlider(bar);
    ASSERT_NE(bar->GetButton(), nullptr);
    EXPECT_EQ(bar->GetButton()->GetParent(), bar);
    // The visible share is 300 / 500, so the button becomes 120 wide on the 200 wide bar.
    EXPECT_FLOAT_EQ(bar->GetButton()->GetSize().x, 200.0f * 300.0f / 500.0f);
    EXPECT_FALSE(bar->GetFill()->IsVisible());
    list->Scroll(-100);
    // Half of the 200 pixel range is scrolled. The button's left edge has 200 - 120 = 80 pixels to
    // travel, which puts it at 40.
    EXPECT_FLOAT_EQ(bar->GetPercent(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetButton()->GetPosition().x, (200.0f - 120.0f) * 0.5f);
    // Dragging the bar scrolls the list.
    bar->SetPercent(true, 1.0f);
    // Passing true reports the change, and that report is what moves the list to its lower end.
    EXPECT_FLOAT_EQ(ScrollPosition(), -200.0f);
}

TEST_F(ListViewTest, ASliderWithoutAKnobIsAPlainScrollBar) {
    CSliderWidget* bar = CSliderWidget::Create();
    made.push_back(bar);
    list->SetSlider(bar);
    list->Scroll(-200);
    EXPECT_FLOAT_EQ(bar->GetPercent(), 1.0f);
}

TEST_F(ListViewTest, TheClipIsTheListsOwnBoxForAnyHotSpot) {
    list->SetHotSpot(QVX::HS_UL, Vector());
    list->SetPositionF(10, 20, 0);
    // Dropping earlier records makes calls[0] the first call of this frame, which has to be the
    // one writing the clip mask.
    device->ResetRecords();
    render.BeginFrame();
    CRenderState state(&render);
    list->DrawTree(state);
    render.EndFrame();
    const auto& calls = device->GetDrawCalls();
    ASSERT_FALSE(calls.empty());
    ASSERT_EQ(calls[0].stencil, QVX::platform::StencilMode::WriteMask);
    ASSERT_EQ(calls[0].vertices.size(), 4u);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& v : calls[0].vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // With the upper left hot spot the 100 x 300 box starts at the position itself, so it runs
    // from 10 to 110 and from 20 to 320.
    EXPECT_FLOAT_EQ(left, 10.0f);
    EXPECT_FLOAT_EQ(right, 110.0f);
    EXPECT_FLOAT_EQ(top, 20.0f);
    EXPECT_FLOAT_EQ(bottom, 320.0f);
    // The mask must be taken off again once the tree is drawn, or it would go on clipping whatever
    // is drawn next.
    EXPECT_EQ(render.GetStencilDepth(), 0);
}

TEST_F(ListViewTest, LayoutAttributesSetTheListUp) {
    CBaseWidget* root = LoadText(
        "<root><object type='list' name='l' width='80' height='200' direction='horizontal' items_distance='4'"
        " inertion_power='0.25'/></root>");
    auto* l = dynamic_cast<CListViewWidget*>(root->GetChildByName("l", false));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetDirection(), 0);
    EXPECT_FLOAT_EQ(l->GetItemsDistance(), 4.0f);
    EXPECT_FLOAT_EQ(l->GetInertionPower(), 0.25f);
    // This attribute is absent from the layout, so the value is the default.
    EXPECT_FLOAT_EQ(l->GetInertionStopage(), 100.0f);
    EXPECT_FLOAT_EQ(l->GetTouchArea()->GetSize().y, 200.0f);
}

}  // namespace
}  // namespace widget_test
