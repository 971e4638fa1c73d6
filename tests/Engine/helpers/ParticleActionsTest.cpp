/*
 * Drives the three particle-move actions by hand through Start, Update and Finish, then reads the
 * emitter's emission offset back. Targets and changes are given in the parent's units while the
 * offset is kept in the emitter's own, so the emitter is scaled to keep the two from being
 * mistaken for each other. An expected offset is the outside point divided by the scale, axis by
 * axis.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../particles/EmitterTestSupport.h"
#include "helpers/MoveByParticleAction.h"
#include "helpers/MoveToBezierParticleAction.h"
#include "helpers/MoveToParticleAction.h"

using namespace emitter_test;
using namespace QVX::stratum::helpers;
using QVX::Vector;

namespace {

class ParticleActionsTest : public EmitterTest {
protected:
    // An emitter drawn at twice its size, its offset (10, 20) in its own units: (20, 40) outside.
    CEmmiterWidget* ScaledEmitter(const Vector& scale = Vector(2, 2, 1)) {
        CEmmiterWidget* emitter = MakeEmitter(File());
        emitter->SetScale(scale);
        emitter->SetEmissionOffset(Vector(10, 20, 0));
        return emitter;
    }
    static void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

// One step of 0.1 ms in a 1 s move may shift the offset only a little. The straight move to (100,
// 100), for example, covers 80 * 0.0001 = 0.008 outside, 0.004 inside. An action that mixed up the
// units would start near (20, 40) instead of (10, 20), far beyond the tolerance of 0.05.
TEST_F(ParticleActionsTest, AScaledEmitterDoesNotJumpAtTheStart) {
    CEmmiterWidget* emitter = ScaledEmitter();
    std::unique_ptr<CBaseAction> actions[] = {
        std::make_unique<CMoveToParticleAction>(1.0f, emitter, Vector(100, 100, 0), 5, 0.0f),
        std::make_unique<CMoveByParticleAction>(1.0f, emitter, Vector(100, 100, 0), 5, 0.0f),
        std::make_unique<CMoveToBezierParticleAction>(1.0f, emitter, Vector(100, 100, 0), Vector(0, 200, 0), 5,
                                                      0.0f),
    };
    for (auto& action : actions) {
        // The action before has already nudged the offset, so it is put back to give each one the
        // same start.
        emitter->SetEmissionOffset(Vector(10, 20, 0));
        action->Start();
        action->Update(1e-4f);
        ExpectNear(emitter->GetEmissionOffset(), Vector(10, 20, 0), 0.05f);
    }
}

TEST_F(ParticleActionsTest, EndValuesAreInTheParentsUnits) {
    CEmmiterWidget* emitter = ScaledEmitter();
    CMoveToParticleAction to(1.0f, emitter, Vector(100, 60, 0), 0, 0.0f);
    to.Start();
    to.Update(0.5f);
    // Halfway from (20, 40) to (100, 60) outside is (60, 50): (30, 25) inside.
    ExpectNear(emitter->GetEmissionOffset(), Vector(30, 25, 0));
    // The second half second completes the move: (100, 60) outside divided by 2.
    to.Update(0.5f);
    ExpectNear(emitter->GetEmissionOffset(), Vector(50, 30, 0));

    // The first vector is the end point and the second bends the path. Finish lands on the end,
    // (20, 40) / 2 = (10, 20), with no trace of the bend.
    CMoveToBezierParticleAction curve(1.0f, emitter, Vector(20, 40, 0), Vector(0, 0, 0), 0, 0.0f);
    curve.Start();
    curve.Finish();
    ExpectNear(emitter->GetEmissionOffset(), Vector(10, 20, 0));

    // No time: the end at once, all three components.
    CMoveByParticleAction now(0.0f, emitter, Vector(2, 4, 2), 0, 0.0f);
    // With no duration Start alone ends the action, without an Update. The change is divided per
    // axis, and z has scale 1: (10 + 2/2, 20 + 4/2, 0 + 2/1).
    now.Start();
    EXPECT_TRUE(now.IsEnded());
    ExpectNear(emitter->GetEmissionOffset(), Vector(11, 22, 2));
}

TEST_F(ParticleActionsTest, ARepeatingByReturnsToItsStart) {
    // There and back, passes run as a repeating queue runs them: Reset, Start, Update to the end.
    CEmmiterWidget* emitter = ScaledEmitter();
    std::unique_ptr<CMoveByParticleAction> there(CMoveByParticleAction::Create(emitter, 0.5f, Vector(40, -20, 0), -1));
    std::unique_ptr<CMoveByParticleAction> back(CMoveByParticleAction::Create(emitter, 0.5f, Vector(-40, 20, 0), -1));
    for (int pass = 0; pass < 5; ++pass) {
        // An action must read its start in Start, not when it is created, because the other one
        // has moved the emitter since. Five rounds let a small error per pass add up until it
        // shows.
        for (CMoveByParticleAction* action : {there.get(), back.get()}) {
            action->Reset();
            action->Start();
            for (int i = 0; i < 25; ++i) action->Update(0.02f);
            ASSERT_TRUE(action->IsEnded());
        }
        ExpectNear(emitter->GetEmissionOffset(), Vector(10, 20, 0), 0.01f);
    }
    // Halfway there the offset moved by half of (40, -20) outside: (10, -5) inside, on its curve.
    there->Reset();
    there->Start();
    there->Update(0.25f);
    // The curve is sine-out, which at half time has covered sin(45 degrees) = 0.7071 of the way,
    // giving about (24.14, 12.93).
    ExpectNear(emitter->GetEmissionOffset(), Vector(10 + 20 * 0.70710677f, 20 - 10 * 0.70710677f, 0), 0.05f);
}

// Going from outside to inside divides by the scale, which is impossible on y and z here. Those
// axes keep their 20 and 0, while x still reaches 100 / 2 = 50.
TEST_F(ParticleActionsTest, AZeroScaleAxisIsLeftAlone) {
    CEmmiterWidget* emitter = ScaledEmitter(Vector(2, 0, 0));
    CMoveToParticleAction to(1.0f, emitter, Vector(100, 100, 100), 0, 0.0f);
    to.Start();
    to.Update(0.5f);
    to.Finish();
    ExpectNear(emitter->GetEmissionOffset(), Vector(50, 20, 0));
}

// The modifier passed in, 7, has no effect: the straight move stays linear and the other two stay
// sine-out. Create takes no modifier at all, and its last argument is the delay.
TEST_F(ParticleActionsTest, CurvesAreFixed) {
    CEmmiterWidget* emitter = ScaledEmitter();
    EXPECT_EQ(CMoveToParticleAction(1.0f, emitter, Vector(), 7, 0.0f).GetModifier(), Easing_Linear);
    EXPECT_EQ(CMoveByParticleAction(1.0f, emitter, Vector(), 7, 0.0f).GetModifier(), Easing_SineOut);
    EXPECT_EQ(CMoveToBezierParticleAction(1.0f, emitter, Vector(), Vector(), 7, 0.0f).GetModifier(),
              Easing_SineOut);
    std::unique_ptr<CMoveByParticleAction> made(CMoveByParticleAction::Create(emitter, 2.0f, Vector(1, 0, 0), 0.5f));
    EXPECT_EQ(made->GetDuration(), 2.0f);
    EXPECT_EQ(made->GetDelay(), 0.5f);
    EXPECT_EQ(made->GetModifier(), Easing_SineOut);
}

// A null emitter is reported on standard output under the class name, and the action can still be
// run through to its end.
TEST_F(ParticleActionsTest, WithoutAnEmitterNothingMoves) {
    const std::string out = widget_test::CaptureStdout([] {
        CMoveToParticleAction to(1.0f, nullptr, Vector(1, 1, 0), 0, 0.0f);
        to.Start();
        to.Update(0.5f);
        to.Finish();
        EXPECT_TRUE(to.IsEnded());
    });
    EXPECT_NE(out.find("CMoveToParticleAction"), std::string::npos) << out;
}

}  // namespace
