#include <gtest/gtest.h>

#include <cmath>

#include "core/SineTable.h"
#include "helpers/Easing.h"

using QVX::stratum::helpers::EasingFunction;
using QVX::stratum::helpers::SelectEasing;

namespace {

constexpr float kBegin = 10.0f;
constexpr float kChange = 100.0f;
constexpr float kDuration = 2.0f;
// One entry of the 4096-entry sine table, scaled by the change, plus float rounding.
constexpr float kTolerance = kChange * 6.2831855f / 4096.0f + 1e-3f;

struct CurveCase {
    int modifier;
    float atQuarter;        // t = d/4
    float atThreeQuarters;  // t = 3d/4
};

// Worked out from the formulas in double precision with library trigonometry.
const CurveCase kCurves[] = {
    {0, 35.0000f, 85.0000f},   {1, 16.2500f, 66.2500f},   {2, 53.7500f, 103.7500f},  {3, 22.5000f, 97.5000f},
    {4, 47.5000f, 72.5000f},   {5, 11.5625f, 52.1875f},   {6, 67.8125f, 108.4375f},  {7, 16.2500f, 103.7500f},
    {8, 53.7500f, 66.2500f},   {9, 9.4476f, 18.8388f},    {10, 101.1612f, 110.5524f}, {11, 8.5922f, 111.4078f},
    {13, 13.1754f, 43.8562f},  {14, 76.1438f, 106.8246f}, {15, 16.6987f, 103.3013f}, {16, 53.3013f, 66.6987f},
    {17, 17.6120f, 71.7317f},  {18, 48.2683f, 102.3880f}, {19, 45.3553f, 74.6447f},  {20, 24.6447f, 95.3553f},
};

}  // namespace

TEST(Easing, EveryCurveRunsFromBeginToEndThroughItsShape) {
    for (const CurveCase& k : kCurves) {
        SCOPED_TRACE(k.modifier);
        const EasingFunction f = SelectEasing(k.modifier);
        ASSERT_TRUE(f);
        EXPECT_NEAR(f(0.0f, kBegin, kChange, kDuration), kBegin, kTolerance);
        EXPECT_NEAR(f(kDuration, kBegin, kChange, kDuration), kBegin + kChange, kTolerance);
        EXPECT_NEAR(f(kDuration / 4.0f, kBegin, kChange, kDuration), k.atQuarter, kTolerance);
        EXPECT_NEAR(f(kDuration * 3.0f / 4.0f, kBegin, kChange, kDuration), k.atThreeQuarters, kTolerance);
    }
}

TEST(Easing, ElasticCurvesHitTheirEndsExactly) {
    for (int modifier : {9, 10, 11}) {
        SCOPED_TRACE(modifier);
        const EasingFunction f = SelectEasing(modifier);
        EXPECT_EQ(f(0.0f, kBegin, kChange, kDuration), kBegin);
        EXPECT_EQ(f(kDuration, kBegin, kChange, kDuration), kBegin + kChange);
    }
    // No change at all: in and out stay at the begin value.
    EXPECT_EQ(SelectEasing(9)(0.7f, 5.0f, 0.0f, 1.0f), 5.0f);
    EXPECT_EQ(SelectEasing(10)(0.7f, 5.0f, 0.0f, 1.0f), 5.0f);
    // A small change takes the minimum amplitude; the curve still stays finite and lands on the end.
    const float small = SelectEasing(11)(0.3f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(small));
    EXPECT_EQ(SelectEasing(11)(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
}

TEST(Easing, SinesComeFromTheSharedTable) {
    EXPECT_EQ(SelectEasing(18)(0.3f, 0.0f, 1.0f, 1.0f), QVX::FastSin(0.3f * 1.5707964f));
    EXPECT_EQ(SelectEasing(20)(0.3f, 0.0f, 2.0f, 1.0f), -(QVX::FastCos(3.1415927f * 0.3f) - 1.0f));
}

TEST(Easing, ElasticOutOvershootsTheEnd) {
    // Why opacity and colour are clamped before they become bytes.
    EXPECT_GT(SelectEasing(10)(0.15f, 0.0f, 255.0f, 1.0f), 300.0f);
}

TEST(Easing, ModifierTwelveAndOutOfRangeSelectNoCurve) {
    for (int modifier : {12, 21, -1, 1000}) EXPECT_FALSE(SelectEasing(modifier)) << modifier;
}
