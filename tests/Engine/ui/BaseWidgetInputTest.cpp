/*
 * Sends pointer, wheel and key events into small widget trees and checks which listeners hear
 * them, in what order and with what data. Box makes widgets whose listeners append to the shared
 * `seen` list, and Who turns that list into "name:kind" strings, so one comparison covers both
 * order and delivery. A walk visits the child added last first and ends early when an answer is
 * Handled. Hover and press states carry over from one event to the next, so the order of calls in
 * a test is part of its setup.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// One heard event. The kinds compared below are 0 and 1 for key down and up, 2 for a press, 3 and
// 7 for a release inside and outside, 4 and 5 for a move inside and outside, 6 for the wheel, 8
// for enter and 9 for leave.
struct Seen {
    std::string who;
    int kind;
    CBaseWidget_EventData data;
};

}  // namespace

class InputTest : public WidgetTest {
protected:
    // A 100 x 100 box around the origin that records its events and answers `answer`.
    CBaseWidget* Box(const std::string& name, ReturnCodes answer = ReturnCodes_NotHandled) {
        CBaseWidget* w = Make(name);
        // The default hot spot is the middle, so the box reaches from -50 to 50 both ways.
        w->SetSizeF(100, 100, 0);
        w->SetCatchTouch(true);
        // Name and answer are captured by value because the listener is called long after Box has
        // returned.
        w->SetListener([this, name, answer](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
            seen.push_back({name, kind, data});
            return answer;
        });
        return w;
    }
    std::vector<std::string> Who() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.who + ":" + std::to_string(s.kind));
        return out;
    }
    std::vector<Seen> seen;
};

TEST_F(InputTest, TopmostSiblingFirstAndAHandledPressStopsTheWalk) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    CBaseWidget* lower = Box("lower");
    CBaseWidget* upper = Box("upper", ReturnCodes_Handled);
    root->AddChild(lower);
    root->AddChild(upper);
    // The upper box was added last and is asked first. Its Handled answer means the lower one,
    // though under the same point, is neither told nor marked as pressed.
    EXPECT_EQ(root->OnMouseDown(Vector(10, 10), 2), ReturnCodes_Handled);
    EXPECT_EQ(Who(), (std::vector<std::string>{"upper:2"}));
    EXPECT_EQ(seen[0].data.button, 2);
    EXPECT_FLOAT_EQ(seen[0].data.x, 10);
    EXPECT_TRUE(upper->IsPressed());
    EXPECT_FALSE(lower->IsPressed());
}

TEST_F(InputTest, WidgetsThatDoNotTakeThePointerAreSkipped) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    CBaseWidget* deaf = Make("deaf");  // does not catch touch: its children get nothing
    CBaseWidget* deafKid = Box("deafKid");
    deaf->AddChild(deafKid);
    CBaseWidget* hidden = Box("hidden");
    hidden->SetVisible(false);
    CBaseWidget* disabled = Box("disabled");
    CBaseWidget* disabledKid = Box("disabledKid");
    disabled->AddChild(disabledKid);
    disabled->SetDisabled(true);
    CBaseWidget* faded = Box("faded");
    faded->SetOpacity(0);  // not drawn, still takes input
    // Faded is added first and so is asked last. That it hears the press shows that none of the
    // three before it ended the walk.
    for (CBaseWidget* w : {faded, deaf, hidden, disabled}) root->AddChild(w);

    // The two refusals differ: a widget that does not catch touch answers Ignored, a hidden one
    // NotHandled.
    EXPECT_EQ(deaf->OnMouseDown(Vector(0, 0), 0), ReturnCodes_Ignored);
    EXPECT_EQ(hidden->OnMouseDown(Vector(0, 0), 0), ReturnCodes_NotHandled);
    root->OnMouseDown(Vector(0, 0), 0);
    EXPECT_EQ(Who(), (std::vector<std::string>{"faded:2"}));
}

TEST_F(InputTest, ReleaseInsideAndOutside) {
    CBaseWidget* w = Box("w");
    w->OnMouseDown(Vector(0, 0), 0);
    EXPECT_TRUE(w->IsPressed());
    // A release far outside still reaches the pressed widget, as kind 7, and clears the pressed
    // state.
    w->OnMouseUp(Vector(500, 0), 0);
    EXPECT_FALSE(w->IsPressed());
    w->OnMouseUp(Vector(0, 0), 1);  // no press before: still reported as inside
    EXPECT_EQ(Who(), (std::vector<std::string>{"w:2", "w:7", "w:3"}));
    EXPECT_EQ(seen[1].data.button, 0);
    EXPECT_EQ(seen[2].data.button, 1);
}

TEST_F(InputTest, HoverEnterAndLeaveFollowTheMoveAnswers) {
    ReturnCodes moveAnswer = ReturnCodes_Handled;
    CBaseWidget* w = Box("w");
    // Replaces the recording listener of Box. It reads moveAnswer by reference, so the test can
    // change the answer between two moves.
    w->SetListener([&](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        seen.push_back({"w", kind, data});
        return kind == WidgetEvent_MouseMoveInside ? moveAnswer : ReturnCodes_NotHandled;
    });
    std::vector<int> records;
    for (int key : {0, 1, 5, 6})
        w->AddEventListener(key, [&records, w](const QVX::CEvent& e) {
            EXPECT_EQ(e.sender, w);
            records.push_back(e.type * 10 + e.value);
        });

    w->OnMouseMove(Vector(1, 1));  // move answers 2: hovered, no enter
    EXPECT_TRUE(w->IsHovered());
    w->OnMouseMove(Vector(300, 0));  // outside answers 0: leave and key 6
    EXPECT_FALSE(w->IsHovered());
    moveAnswer = ReturnCodes_NotHandled;
    // Now the move is answered NotHandled, so the enter event (8) follows the move (4), and key 5
    // is sent.
    w->OnMouseMove(Vector(2, 2));
    w->OnMouseDown(Vector(2, 2), 2);
    w->OnMouseUp(Vector(2, 2), 2);
    EXPECT_EQ(Who(), (std::vector<std::string>{"w:4", "w:5", "w:9", "w:4", "w:8", "w:2", "w:3"}));
    EXPECT_EQ(records, (std::vector<int>{60, 50, 2, 12}));
}

TEST_F(InputTest, WheelReachesOnlyHoveredWidgets) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    CBaseWidget* a = Box("a");
    CBaseWidget* b = Box("b");
    b->SetPositionF(500, 0, 0);
    root->AddChild(a);
    root->AddChild(b);
    // The wheel call carries no position. This move marks `a` as hovered, and b, 500 to the right,
    // stays out.
    root->OnMouseMove(Vector(0, 0));
    seen.clear();
    root->OnMouseWheel(-3);
    ASSERT_EQ(Who(), (std::vector<std::string>{"a:6"}));
    EXPECT_EQ(seen[0].data.wheelStep, -3);
    EXPECT_FLOAT_EQ(seen[0].data.x, 0);
}

TEST_F(InputTest, KeysReachHiddenWidgetsButNotDisabledOnes) {
    CBaseWidget* root = Make("root");
    CBaseWidget* hidden = Box("hidden");
    hidden->SetVisible(false);
    // Answers Handled, as deaf does, so either of them would show up in the list and could end the
    // walk if a key reached it.
    CBaseWidget* disabled = Box("disabled", ReturnCodes_Handled);
    disabled->SetDisabled(true);
    CBaseWidget* deaf = Box("deaf", ReturnCodes_Handled);
    deaf->SetCatchKeyboard(false);
    root->AddChild(hidden);
    root->AddChild(disabled);
    root->AddChild(deaf);
    // The root never asked for touch or keyboard input, so widgets catch keys unless told
    // otherwise.
    root->OnKeyDown(65);
    root->OnKeyUp(27);
    EXPECT_EQ(Who(), (std::vector<std::string>{"hidden:0", "hidden:1"}));
    EXPECT_EQ(seen[0].data.keyCode, 65);
    EXPECT_EQ(seen[1].data.keyCode, 27);
    EXPECT_EQ(deaf->OnKeyDown(1), ReturnCodes_Ignored);
}

TEST_F(InputTest, BaseListenerSwallowsPointerEventsOverItsArea) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    CBaseWidget* beneath = Box("beneath");
    CBaseWidget* blocker = Make("blocker");
    blocker->SetSizeF(100, 100, 0);
    blocker->SetCatchTouch(true);
    blocker->SetBaseEventListener();
    root->AddChild(beneath);
    root->AddChild(blocker);
    // The blocker lies on top and has no recording listener, so Handled with an empty list means
    // that it answered and the box beneath was never asked.
    EXPECT_EQ(root->OnMouseDown(Vector(0, 0), 0), ReturnCodes_Handled);
    EXPECT_EQ(root->OnMouseMove(Vector(0, 0)), ReturnCodes_Handled);
    EXPECT_TRUE(seen.empty());
    root->OnMouseDown(Vector(300, 0), 0);  // outside the blocker: passes on (and misses the box)
    // The same blocker lets keys through: its answer covers the pointer only.
    EXPECT_EQ(root->OnKeyDown(5), ReturnCodes_NotHandled);
}

TEST_F(InputTest, ListenerMayReplaceItselfAndChangeTheTreeDuringTheWalk) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    std::vector<CBaseWidget*> kids;
    for (int i = 0; i < 4; ++i) {
        CBaseWidget* k = Box("k" + std::to_string(i));
        root->AddChild(k);
        kids.push_back(k);
    }
    // The last child is asked first, so its changes hit a walk that still has three siblings to
    // go. The listener also clears itself and then keeps using its captures, so the running
    // callable has to outlive its replacement.
    kids[3]->SetListener([&](CBaseWidget* self, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        seen.push_back({"k3", kind, data});
        self->SetListener(nullptr);
        root->RemoveChild(kids[1]);
        root->RemoveChild(self);
        root->AddChild(Box("new"));  // pending until the end of the frame
        return ReturnCodes_NotHandled;
    });
    root->OnMouseDown(Vector(0, 0), 0);
    // The removed k1 is passed over, k2 and k0 are still reached once each, and the new box hears
    // nothing of this press.
    EXPECT_EQ(Who(), (std::vector<std::string>{"k3:2", "k2:2", "k0:2"}));
}
