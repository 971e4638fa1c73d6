/*
 * Runs the timed widget actions against widgets from the shared fixture and checks what they leave
 * behind. An action is built with its target, started, fed time through Update, and can be jumped
 * to its end by Finish or prepared for another run by Reset. The tests drive those calls by hand,
 * so the result depends on their order and on the time passed in, not on a real clock. Tables of
 * cases put related actions through the same steps, and the remaining tests cover one rule each,
 * such as clamping, missing targets or firing once per run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/ColorToAction.h"
#include "helpers/FloatToAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/PlaySoundAction.h"
#include "helpers/RotateByAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"

using namespace widget_test;
using namespace QVX::stratum::helpers;

namespace {

using ActionPtr = std::unique_ptr<CBaseAction>;

// Compares each component with an absolute tolerance of 1e-4, so interpolated values may carry
// float rounding. The checks are non-fatal, so one call can report several wrong components.
void ExpectVector(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Uses GoogleTest's internal stdout capture, which allows one capture at a time, so the action
// passed in must not start another. Only text printed while the action runs is returned.
std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

class ActionsTest : public WidgetTest {};

}  // namespace

TEST_F(ActionsTest, ZeroDurationAppliesTheEndAtStartAndEndsAtOnce) {
    // The "float" case writes this through a pointer and its lambdas capture it by reference, so
    // it has to outlive the table and the loop.
    float variable = 1.0f;
    // One row per action: prepare may be empty and is then skipped, make returns a new action that
    // the caller must own, and check has to hold twice, after Start and again after a later
    // Update.
    struct Case {
        const char* name;
        std::function<void(CBaseWidget*)> prepare;
        std::function<CBaseAction*(CBaseWidget*)> make;
        std::function<void(CBaseWidget*)> check;
    };
    // Relative rows show how the offset combines with the prepared value: scale (1,1,1) plus
    // (1,2,3) gives (2,3,4), position (1,2,0) plus (10,20,0) gives (11,22,0), and rotation 300
    // plus 90 is 390, which folds to 30. The scale and move rows also show that a zero-duration
    // action applies the third component as given.
    const Case cases[] = {
        {"alpha", nullptr, [](CBaseWidget* w) { return new CAlphaToAction(0, 100, w, 0); },
         [](CBaseWidget* w) { EXPECT_EQ(w->GetOwnColor().GetA(), 100); }},
        {"show",
         [](CBaseWidget* w) {
             w->SetVisible(false);
             w->SetOpacity(0);
         },
         [](CBaseWidget* w) { return new CShowAction(0, w, 0, 0); },
         [](CBaseWidget* w) {
             EXPECT_EQ(w->GetColor().GetA(), 255);
             EXPECT_TRUE(w->IsVisible());
         }},
        {"hide", nullptr, [](CBaseWidget* w) { return new CHideAction(0, w, 0, 0); },
         [](CBaseWidget* w) {
             EXPECT_EQ(w->GetColor().GetA(), 0);
             EXPECT_TRUE(w->IsVisible());
         }},
        {"colour", nullptr, [](CBaseWidget* w) { return new CColorToAction(0, w, Color(0x80112233u), 5, 0); },
         [](CBaseWidget* w) { EXPECT_EQ(w->GetColor().packed, 0x80112233u); }},
        {"scale to", nullptr, [](CBaseWidget* w) { return new CScaleToAction(0, w, Vector(2, 3, 4), 0, 0); },
         [](CBaseWidget* w) { ExpectVector(w->GetScale(), Vector(2, 3, 4)); }},
        {"scale by", [](CBaseWidget* w) { w->SetScale(Vector(1, 1, 1)); },
         [](CBaseWidget* w) { return new CScaleByAction(0, w, Vector(1, 2, 3), 0, 0); },
         [](CBaseWidget* w) { ExpectVector(w->GetScale(), Vector(2, 3, 4)); }},
        {"move to", nullptr, [](CBaseWidget* w) { return new CMoveToAction(0, w, Vector(5, 6, 7), 0, 0); },
         [](CBaseWidget* w) { ExpectVector(w->GetPosition(), Vector(5, 6, 7)); }},
        {"move by", [](CBaseWidget* w) { w->SetPosition(Vector(1, 2, 0)); },
         [](CBaseWidget* w) { return new CMoveByAction(0, w, Vector(10, 20, 0), 0, 0); },
         [](CBaseWidget* w) { ExpectVector(w->GetPosition(), Vector(11, 22, 0)); }},
        {"bezier", nullptr,
         [](CBaseWidget* w) { return new CMoveToBezierAction(0, w, Vector(5, 6, 0), Vector(50, 50, 0), 0, 0); },
         [](CBaseWidget* w) { ExpectVector(w->GetPosition(), Vector(5, 6, 0)); }},
        {"rotate by", [](CBaseWidget* w) { w->SetRotation(300); },
         [](CBaseWidget* w) { return new CRotateByAction(0, w, 90, 0, 0); },
         [](CBaseWidget* w) { EXPECT_FLOAT_EQ(w->GetRotation(), 30.0f); }},
        {"float", nullptr, [&](CBaseWidget*) { return new CFloatToAction(0, &variable, 7, 0, 0); },
         [&](CBaseWidget*) { EXPECT_EQ(variable, 7.0f); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBaseWidget* w = Make(k.name);
        if (k.prepare) k.prepare(w);
        ActionPtr action(k.make(w));
        action->Start();
        k.check(w);
        EXPECT_TRUE(action->IsEnded());
        // An update after the end must change nothing. A relative action that applied its offset
        // again here would fail the second check, for example by moving to (21,42,0) instead of
        // staying at (11,22,0).
        action->Update(0.5f);
        k.check(w);
    }
}

// A delay below zero is a request to wait as long as the action lasts: with duration 0.5 and delay
// -1, both the current and the initial delay read 0.5.
TEST_F(ActionsTest, NegativeDelayBecomesTheDurationAndSurvivesReset) {
    CBaseWidget* w = Make();
    CMoveToAction move(0.5f, w, Vector(1, 1, 0), 0, -1.0f);
    EXPECT_EQ(move.GetDelay(), 0.5f);
    EXPECT_EQ(move.GetInitialDelay(), 0.5f);
    move.Start();
    // Uses up the whole delay, so the checks after Reset prove that the timer is refilled from the
    // initial delay and not merely left untouched.
    move.AdvanceDelayTimer(0.5f);
    move.Reset();
    EXPECT_EQ(move.GetDelay(), 0.5f);
    EXPECT_FALSE(move.IsDelayPassed());
    EXPECT_FALSE(move.IsStarted());

    // A sleep has ended before it is even started. Its waiting time is carried by the delay, which
    // equals the duration, so whoever runs it has to honour the delay.
    CSleepAction sleep(1.5f);
    EXPECT_EQ(sleep.GetDuration(), 1.5f);
    EXPECT_EQ(sleep.GetDelay(), 1.5f);
    EXPECT_TRUE(sleep.IsEnded());
}

// Both tweens interpolate x and y only. The position keeps z = 5 at both ends and the scale keeps
// z = 1, yet after an update the third component is 0.
TEST_F(ActionsTest, TweensClampTheirTimeAndZeroTheThirdComponent) {
    CBaseWidget* w = Make();
    w->SetPosition(Vector(0, 0, 5));
    w->SetScale(Vector(1, 1, 1));
    CMoveToAction move(1.0f, w, Vector(10, 20, 5), 0, 0);
    CScaleToAction scale(1.0f, w, Vector(3, 5, 1), 0, 0);
    move.Start();
    scale.Start();
    move.Update(0.5f);
    scale.Update(0.5f);
    // Half-way, the position is (0 + 10) / 2 = 5 and (0 + 20) / 2 = 10, and the scale is (1 + 3) /
    // 2 = 2 and (1 + 5) / 2 = 3.
    ExpectVector(w->GetPosition(), Vector(5, 10, 0));
    ExpectVector(w->GetScale(), Vector(2, 3, 0));
    EXPECT_FALSE(move.IsEnded());
    // Elapsed time would be 0.5 + 5.0 = 5.5, but it is held at the duration of 1.0, so the
    // position stops on the target instead of running past it.
    move.Update(5.0f);
    EXPECT_EQ(move.GetElapsed(), 1.0f);
    EXPECT_TRUE(move.IsEnded());
    ExpectVector(w->GetPosition(), Vector(10, 20, 0));
}

// The end angle is 300 + 90 = 390, and one full turn is taken off to store 30.
TEST_F(ActionsTest, RotationFoldsOnceIntoAFullTurn) {
    CBaseWidget* w = Make();
    w->SetRotation(300);
    CRotateByAction rotate(1.0f, w, 90, 0, 0);
    rotate.Start();
    rotate.Update(1.0f);
    EXPECT_FLOAT_EQ(w->GetRotation(), 30.0f);
}

TEST_F(ActionsTest, FinishJumpsToTheEnd) {
    CBaseWidget* w = Make();
    w->SetPosition(Vector(100, 100, 0));
    // The tween runs with modifier 2 and is interrupted at a quarter of its time, so Finish has to
    // set the target itself whatever value the curve had reached.
    CMoveToAction move(1.0f, w, Vector(10, 20, 0), 2, 0);
    move.Start();
    move.Update(0.25f);
    move.Finish();
    ExpectVector(w->GetPosition(), Vector(10, 20, 0));

    // The same rule for a plain float: half-way from 3 to 9 the variable is still short of the
    // target, and Finish must leave exactly 9.
    float f = 3.0f;
    CFloatToAction to(1.0f, &f, 9.0f, 0, 0);
    to.Start();
    to.Update(0.5f);
    to.Finish();
    EXPECT_EQ(f, 9.0f);
}

TEST_F(ActionsTest, FinishOfARelativeTweenAddsTheOffsetToTheCurrentValueOnce) {
    struct Case {
        const char* name;
        bool start;
        float duration;
    };
    // Never started; started and half-way; started with no duration (the offset is already applied).
    const Case cases[] = {{"unstarted", false, 1.0f}, {"running", true, 1.0f}, {"instant", true, 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBaseWidget* w = Make();
        w->SetPosition(Vector(10, 20, 0));
        w->SetScale(Vector(1, 1, 0));
        w->SetRotation(10);
        // The three rows must end alike: position 10 + 5 = 15, scale 1 + 1 = 2 and 1 + 2 = 3,
        // rotation 10 + 45 = 55. In the running row the position is already 12.5 when Finish is
        // called, so adding the whole offset to that would give 17.5 instead of 15.
        CMoveByAction move(k.duration, w, Vector(5, 5, 0), 0, 0);
        CScaleByAction scale(k.duration, w, Vector(1, 2, 0), 0, 0);
        CRotateByAction rotate(k.duration, w, 45, 0, 0);
        for (CBaseAction* a : std::initializer_list<CBaseAction*>{&move, &scale, &rotate}) {
            if (k.start) {
                a->Start();
                a->Update(0.5f);
            }
            a->Finish();
        }
        ExpectVector(w->GetPosition(), Vector(15, 25, 0));
        ExpectVector(w->GetScale(), Vector(2, 3, 0));
        EXPECT_FLOAT_EQ(w->GetRotation(), 55.0f);
    }
}

TEST_F(ActionsTest, ResetTweenRunsAgainFromWhereThePropertyIsThen) {
    // As a repeating queue runs it: each pass begins at the value the last one left.
    CBaseWidget* w = Make();
    w->SetPosition(Vector(0, 0, 0));
    w->SetRotation(10);
    // Start has to read the property afresh after each Reset. The two relative tweens therefore
    // build on their earlier result, while the scale tween begins at whatever the test sets before
    // the pass.
    CMoveByAction move(1.0f, w, Vector(10, 0, 0), 0, 0);
    CRotateByAction rotate(1.0f, w, 45, 0, 0);
    CScaleToAction scale(1.0f, w, Vector(2, 2, 0), 0, 0);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const float scaleBegin = 4.0f * pass;  // moved between the passes
        w->SetScale(Vector(scaleBegin, scaleBegin, 0));
        for (CBaseAction* a : std::initializer_list<CBaseAction*>{&move, &rotate, &scale}) {
            a->Reset();
            a->Start();
            a->Update(0.5f);
        }
        // Half-way through pass 1 the position is 5, the rotation 32.5 and the scale (4 + 2) / 2 =
        // 3. In pass 2 they are 15, 77.5 and (8 + 2) / 2 = 5. A start value kept from pass 1 would
        // break the second set.
        ExpectVector(w->GetPosition(), Vector(10.0f * pass - 5.0f, 0, 0));
        EXPECT_FLOAT_EQ(w->GetRotation(), 10.0f + 45.0f * pass - 22.5f);
        ExpectVector(w->GetScale(), Vector((scaleBegin + 2) / 2, (scaleBegin + 2) / 2, 0));
        for (CBaseAction* a : std::initializer_list<CBaseAction*>{&move, &rotate, &scale}) a->Update(0.5f);
        ExpectVector(w->GetPosition(), Vector(10.0f * pass, 0, 0));
    }
}

TEST_F(ActionsTest, OpacityIsClampedAndTruncatedBeforeItBecomesAByte) {
    struct Case {
        const char* name;
        int startAlpha;
        bool show;
        int modifier;
        float at;
        int expected;
    };
    // The first two rows use a curve that leaves the 0 to 255 range at 0.15, where converting
    // without a clamp could wrap or be undefined. In the last row 0.999 x 255 = 254.745 is cut to
    // 254, not rounded up to 255.
    const Case cases[] = {
        {"elastic show overshoots 255", 0, true, 10, 0.15f, 255},
        {"elastic hide undershoots 0", 255, false, 10, 0.15f, 0},
        {"254.7 stores 254", 0, true, 0, 0.999f, 254},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBaseWidget* w = Make();
        w->SetOpacity(static_cast<float>(k.startAlpha));
        // The two action classes are siblings, so the conditional operator needs one branch cast
        // to the base pointer to find a common type.
        ActionPtr a(k.show ? static_cast<CBaseAction*>(new CShowAction(1.0f, w, k.modifier, 0))
                           : new CHideAction(1.0f, w, k.modifier, 0));
        a->Start();
        a->Update(k.at);
        EXPECT_EQ(w->GetOwnColor().GetA(), k.expected);
        EXPECT_EQ(w->GetColor().GetA(), k.expected);
    }
}

// Only the parent is the target of the fade. Half-way from 255 to 0 is 127.5, stored as 127, and
// the child must report the same value through GetColor although no action touches it.
TEST_F(ActionsTest, OpacityCascadesToChildren) {
    CBaseWidget* parent = Make("parent");
    CBaseWidget* child = Make("child");
    parent->AddChild(child);
    CAlphaToAction fade(1.0f, 0.0f, parent, 0);
    fade.Start();
    fade.Update(0.5f);
    EXPECT_EQ(parent->GetColor().GetA(), 127);
    EXPECT_EQ(child->GetColor().GetA(), 127);
}

TEST_F(ActionsTest, ColourFadesEveryChannel) {
    CBaseWidget* w = Make();
    w->SetColor(Color(0xFFFFFFFFu), true);
    CColorToAction tint(1.0f, w, Color(0x00000000u), 10, 0);  // the modifier is ignored: linear
    tint.Start();
    tint.Update(0.5f);
    // Alpha fades along with red, green and blue: 255 to 0 at half time is 127.5, cut to 127,
    // which is 0x7F in all four bytes.
    EXPECT_EQ(w->GetColor().packed, 0x7F7F7F7Fu);
}

TEST_F(ActionsTest, ShowMakesVisibleAtStartAndHideNeverHides) {
    CBaseWidget* w = Make();
    w->SetVisible(false);
    w->SetOpacity(0);
    CShowAction show(1.0f, w, 0, 0);
    // Start turns visibility on but leaves opacity at 0, so the widget fades in from transparent
    // instead of appearing at once.
    show.Start();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->GetColor().GetA(), 0);
    show.Update(1.0f);
    EXPECT_EQ(w->GetColor().GetA(), 255);

    CHideAction hide(1.0f, w, 0, 0);
    hide.Start();
    hide.Update(1.0f);
    EXPECT_EQ(w->GetColor().GetA(), 0);
    // Fading out ends at opacity 0 with the visible flag still set, so code that needs the widget
    // switched off has to clear the flag itself.
    EXPECT_TRUE(w->IsVisible());

    // Jumping to the end of a show that never started still shows the widget.
    CBaseWidget* hidden = Make();
    hidden->SetVisible(false);
    CShowAction(1.0f, hidden, 0, 0).Finish();
    EXPECT_TRUE(hidden->IsVisible());
}

TEST_F(ActionsTest, BezierFollowsTheQuadraticCurve) {
    CBaseWidget* w = Make();
    w->SetPosition(Vector(0, 0, 3));
    // The target comes first and the control point second. At half time the weights are 0.25, 0.5
    // and 0.25, so x = 0.5 x 50 + 0.25 x 100 = 50 and y = 0.5 x 100 = 50. The starting z of 3
    // drops to 0 as in the other moves.
    CMoveToBezierAction curve(1.0f, w, Vector(100, 0, 0), Vector(50, 100, 0), 0, 0);
    curve.Start();
    curve.Update(0.5f);
    ExpectVector(w->GetPosition(), Vector(50, 50, 0));
    curve.Update(0.5f);
    ExpectVector(w->GetPosition(), Vector(100, 0, 0));
}

TEST_F(ActionsTest, ModifiersWithoutACurveRunLinear) {
    CBaseWidget* w = Make();
    w->SetScale(Vector(1, 1, 1));
    // Modifier 12 yields no easing function, and the tween then uses plain time: a quarter of the
    // way from 1 to 3 is 1.5.
    CScaleToAction none(1.0f, w, Vector(3, 3, 0), 12, 0);
    EXPECT_FALSE(none.GetEasingFunction());
    none.Start();
    none.Update(0.25f);
    ExpectVector(w->GetScale(), Vector(1.5f, 1.5f, 0));

    // The action is a temporary that is never started, so the report about modifier 21 has to come
    // from its construction.
    const std::string out = CaptureStdout([&] { CScaleToAction(1.0f, w, Vector(3, 3, 0), 21, 0); });
    EXPECT_NE(out.find("ERROR: easing modifier 21"), std::string::npos) << out;
}

TEST_F(ActionsTest, MissingTargetIsReportedAndEndsAtOnce) {
    // Each maker asks for a duration and a delay of 1 with a null target, so the zero delay
    // checked below comes from the missing target and not from the arguments.
    const std::vector<std::function<CBaseAction*()>> makers = {
        [] { return new CAlphaToAction(1, 10, nullptr, 1); },
        [] { return new CShowAction(1, nullptr, 0, 1); },
        [] { return new CHideAction(1, nullptr, 0, 1); },
        [] { return new CColorToAction(1, nullptr, Color(0u), 0, 1); },
        [] { return new CScaleToAction(1, nullptr, Vector(1, 1, 0), 0, 1); },
        [] { return new CScaleByAction(1, nullptr, Vector(1, 1, 0), 0, 1); },
        [] { return new CMoveToAction(1, nullptr, Vector(1, 1, 0), 0, 1); },
        [] { return new CMoveByAction(1, nullptr, Vector(1, 1, 0), 0, 1); },
        [] { return new CMoveToBezierAction(1, nullptr, Vector(1, 1, 0), Vector(), 0, 1); },
        [] { return new CRotateByAction(1, nullptr, 90, 0, 1); },
        [] { return new CFloatToAction(1, nullptr, 1, 0, 1); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        ActionPtr action;
        const std::string out = CaptureStdout([&] { action.reset(makers[i]()); });
        EXPECT_NE(out.find("has no target"), std::string::npos) << out;
        // Holds nothing back in a queue.
        EXPECT_EQ(action->GetDelay(), 0.0f);
        // The whole life cycle is run on the null target, in the order a queue could use, to show
        // that none of these calls touches it.
        action->Start();
        EXPECT_TRUE(action->IsEnded());
        action->Update(0.5f);
        action->Finish();
        action->Reset();
    }
}

TEST_F(ActionsTest, CallbackFiresOncePerRun) {
    std::vector<int> calls;
    CCallbackAction plain([&] { calls.push_back(0); });
    CCallbackAction valued([&](int32_t v) { calls.push_back(v); }, 42);
    EXPECT_EQ(plain.GetDuration(), 0.0f);
    EXPECT_EQ(plain.GetDelay(), 0.0f);
    plain.Start();
    // Start and Finish share one "already fired" state, so a run fires on whichever comes first.
    // The list of calls records both the count and the order: 0 from the plain callback, then 42
    // from the valued one, then 0 again once Reset has rearmed the first.
    plain.Finish();  // already fired
    valued.Finish();  // never started: fires
    valued.Start();
    EXPECT_EQ(calls, (std::vector<int>{0, 42}));
    plain.Reset();
    plain.Start();
    EXPECT_EQ(calls, (std::vector<int>{0, 42, 0}));
    EXPECT_TRUE(plain.IsEnded());
}

TEST_F(ActionsTest, SoundPlaysOncePerRunThroughTheSoundService) {
    // Bound by reference, so the later checks see sounds added after this line.
    const std::vector<std::string>& played = sounds.played;
    CPlaySoundAction sound("click");
    sound.Start();
    sound.Finish();
    EXPECT_EQ(played, (std::vector<std::string>{"click"}));
    sound.Reset();
    // Finish without Start still plays, because Reset has opened a new run.
    sound.Finish();
    EXPECT_EQ(played, (std::vector<std::string>{"click", "click"}));
    EXPECT_TRUE(sound.IsEnded());
}

TEST_F(ActionsTest, SoundWithoutASoundServiceIsReportedOnce) {
    services.sounds = nullptr;
    const std::string out = CaptureStdout([] {
        // Two separate actions share a single report, so the memory of having reported cannot live
        // in the action object.
        CPlaySoundAction("x").Start();
        CPlaySoundAction("x").Start();
    });
    const std::string report = "no sound service: 'x' not played";
    // This has to be fatal: if the text were missing, npos + 1 would wrap to 0 and the next search
    // would begin at the front of the output.
    ASSERT_NE(out.find(report), std::string::npos) << out;
    EXPECT_EQ(out.find(report, out.find(report) + 1), std::string::npos) << out;
}

// The base class works on its own as an action with no duration, no delay and no curve: Start
// marks it as started, and it counts as ended straight away.
TEST_F(ActionsTest, BareActionDoesNothingAndEndsAtOnce) {
    CBaseAction bare;
    EXPECT_EQ(bare.GetDuration(), 0.0f);
    EXPECT_EQ(bare.GetDelay(), 0.0f);
    EXPECT_FALSE(bare.GetEasingFunction());
    bare.Start();
    EXPECT_TRUE(bare.IsStarted());
    EXPECT_TRUE(bare.IsEnded());
}
