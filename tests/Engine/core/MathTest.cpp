/*
 * Checks the small numeric helpers of the core: colour parsing and packing, table-based sine,
 * polygon and curve geometry, matrices, the matrix stack and the random generator. Most cases are
 * worked by hand with round numbers, and tolerances appear where angles or trigonometry bring
 * rounding. The matrix tests matter most for callers, since they fix the order in which anchor,
 * scale, rotation, position and parent are applied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Geometry.h"
#include "core/Matrix3.h"
#include "core/Random.h"
#include "core/RenderState.h"
#include "core/SineTable.h"

using namespace QVX;

TEST(ColorParse, HexAndDecimalFormsAgreeBadTextKeepsColour) {
    Color hex;
    // Hex text is #AARRGGBB and decimal text lists alpha first too, so 128 255 0 0 is the same
    // colour as #80FF0000.
    hex.Parse("#80FF0000");
    EXPECT_EQ(hex.GetPackedColor(), 0x80FF0000u);
    Color dec;
    dec.Parse("128 255 0 0");
    EXPECT_EQ(dec.GetPackedColor(), 0x80FF0000u);

    for (const char* bad : {"1 2 3", "1 2 3 4 5", "#FFF", "#GG000000", ""}) {
        // Four different bytes, so a parse that overwrites even one channel before failing is
        // noticed.
        Color c(0x12345678u);
        testing::internal::CaptureStdout();
        c.Parse(bad);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.GetPackedColor(), 0x12345678u) << bad;
        EXPECT_NE(out.find("Error: "), std::string::npos) << bad;
    }
    Color c;
    c.Parse("1 2 3");
    // A new Color is opaque white, and a failed parse leaves that default in place.
    EXPECT_EQ(c.GetPackedColor(), 0xFFFFFFFFu);
}

TEST(ColorParse, LowBytesAndChannelAccess) {
    // Alpha comes first, and only the low byte of an argument counts: 0x1FF is stored as 0xFF
    // without disturbing red.
    Color c(0x1FF, 2, 3, 4);
    EXPECT_EQ(c.GetPackedColor(), 0xFF020304u);
    c.SetR(0xAB);
    EXPECT_EQ(c.GetR(), 0xAB);
    EXPECT_EQ(c.GetPackedColor(), 0xFFAB0304u);
}

TEST(FloatColor, ParseAndPacking) {
    FloatColor f;
    // Channels keep the 0 to 255 scale; they are not divided down to 0 to 1.
    f.Parse("255 10 20 30");
    EXPECT_EQ(f.r, 10);
    EXPECT_EQ(f.g, 20);
    EXPECT_EQ(f.b, 30);
    EXPECT_EQ(f.a, 255);
    EXPECT_EQ(f.GetPackedColor(), 0xFF0A141Eu);
    FloatColor spill(0, 0, 0, 256);  // a channel above 255 spills into the next one
    // The 256 is in blue, so its bit lands in the lowest bit of green, giving 0x100.
    EXPECT_EQ(spill.GetPackedColor(), 0x100u);
    FloatColor keep(1, 2, 3, 4);
    testing::internal::CaptureStdout();
    // Unlike Color, this parser takes no hex form, so the text is rejected and the old value
    // stays. The capture only keeps the message out of the test output.
    keep.Parse("#FF000000");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(keep.GetPackedColor(), 0x01020304u);
}

TEST(SineTable, IndexesAndValues) {
    struct Case { float angle; int index; };
    // A full turn is 4096 steps, so a quarter turn is 1024. Negative angles wrap: -1024 + 4096 =
    // 3072.
    for (const Case& c : {Case{0.0f, 0}, Case{1.5707964f, 1024}, Case{3.1415927f, 2048}, Case{-1.5707964f, 3072}}) {
        EXPECT_EQ(SineIndex(c.angle), c.index) << c.angle;
    }
    EXPECT_EQ(SineTableEntry(0), 0.0f);
    EXPECT_FLOAT_EQ(SineTableEntry(1024), 1.0f);
    EXPECT_FLOAT_EQ(FastCos(0.0f), 1.0f);
    EXPECT_NEAR(FastSin(-1.5707964f), -1.0f, 1e-6f);
    EXPECT_NEAR(FastCos(3.1415927f), -1.0f, 1e-6f);
    // Huge or NaN angles must not be undefined behaviour.
    (void)FastSin(1e30f);
    (void)FastSin(std::nanf(""));
    for (float angle : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        // 2 is outside the range of sine and cosine, so an output that was never written would be
        // caught. Infinite angles have to behave like angle 0.
        float s = 2.0f, c = 2.0f;
        FastSinCos(angle, s, c);
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(c, 1.0f);
    }
}

TEST(Polygon, WindingEitherWay) {
    std::vector<Vector> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vector> cw{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto* poly : {&ccw, &cw}) {
        EXPECT_TRUE(IsPointInPolygon({0.5f, 0.5f}, *poly));
        EXPECT_FALSE(IsPointInPolygon({1.5f, 0.5f}, *poly));
        EXPECT_FALSE(IsPointInPolygon({0.5f, -3.0f}, *poly));
    }
    // A square with a notch cut from its y = 4 side down to (2, 1). The point (2, 3) lies within
    // the bounds but in the notch, so a bounding box or convex test would get it wrong.
    std::vector<Vector> concave{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    EXPECT_TRUE(IsPointInPolygon({1, 1}, concave));
    EXPECT_FALSE(IsPointInPolygon({2, 3}, concave));
    // Two points enclose no area, so the answer is false even for a point on the line between
    // them.
    EXPECT_FALSE(IsPointInPolygon({0.5f, 0.5f}, {{0, 0}, {1, 1}}));
}

TEST(Geometry, AnglesBezierHotSpots) {
    Vector right(1, 0);
    EXPECT_NEAR(GetAngleDegrees({0, 0}, {1, 0}, right), 0.0f, 1e-3f);
    // Angles grow from the reference direction towards negative y and stay positive, so the
    // opposite side gives 270 and not -90.
    EXPECT_NEAR(GetAngleDegrees({0, 0}, {0, -1}, right), 90.0f, 1e-3f);
    EXPECT_NEAR(GetAngleDegrees({0, 0}, {0, 1}, right), 270.0f, 1e-3f);

    Vector p = GetBezierPoint({0, 0}, {10, 10}, {20, 0}, 0.5f);
    // At 0.5 the weights are 0.25, 0.5 and 0.25: x = 0.5 * 10 + 0.25 * 20 = 10 and y = 0.5 * 10 =
    // 5.
    EXPECT_EQ(p, Vector(10, 5, 0));
    EXPECT_EQ(GetBezierPoint({1, 2, 3}, {0, 0}, {4, 5, 6}, 0.0f), Vector(1, 2, 3));
    EXPECT_EQ(GetBezierPoint({1, 2, 3}, {0, 0}, {4, 5, 6}, 1.0f), Vector(4, 5, 6));

    EXPECT_EQ(ParseHotSpotType("HS_DR"), 8);
    EXPECT_EQ(ParseHotSpotType("HS_UL"), 0);
    // Names are case-sensitive, and an unknown or empty one falls back to 4.
    EXPECT_EQ(ParseHotSpotType("hs_dr"), 4);
    EXPECT_EQ(ParseHotSpotType(""), 4);
}

TEST(Matrix, ChildAppliedBeforeParent) {
    EXPECT_TRUE(Matrix3() == Matrix3::Identity());
    STransform child;
    child.position = {10, 0};
    STransform parent;
    parent.scale = {2, 2, 1};
    parent.position = {100, 0};
    Matrix3 c, p;
    c.SetFromTransform(child, false);
    p.SetFromTransform(parent, false);

    CRenderState rs;
    EXPECT_EQ(rs.GetDepth(), 1);
    rs.MultMatrix(p);
    // The pushed level starts as a copy of the parent's matrix, so the child's multiplies onto it;
    // starting from identity would lose the parent.
    ASSERT_TRUE(rs.PushMatrix());
    rs.MultMatrix(c);
    // (5,0) moves by the child first (15,0), then the parent scales and shifts: (130,0).
    Vector out = rs.Top().TransformPoint({5, 0});
    EXPECT_FLOAT_EQ(out.x, 130.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);

    // The same composition through transforms agrees.
    child.parent = &parent;
    STransform world = child.GetWorldTransform();
    // 10 * 2 + 100 = 120. Mapping x = 5 with this transform gives 120 + 2 * 5 = 130, the same as
    // the stack.
    EXPECT_FLOAT_EQ(world.position.x, 120.0f);
    EXPECT_FLOAT_EQ(world.scale.x, 2.0f);
}

TEST(Matrix, AnchorScaleRotationOrderAndInverse) {
    STransform t;
    t.anchor = {5, 5};
    t.scale = {2, 2, 1};
    t.angle = 1.5707964f;
    t.position = {100, 50};
    Matrix3 m;
    m.SetFromTransform(t, true);
    // (5,5) is the anchor and lands on the position; (6,5) is 2 right of it, turned a quarter clockwise.
    Vector a = m.TransformPoint({5, 5});
    EXPECT_NEAR(a.x, 100, 1e-4);
    EXPECT_NEAR(a.y, 50, 1e-4);
    Vector b = m.TransformPoint({6, 5});
    // The anchor is subtracted first, leaving (1, 0); scaling makes it (2, 0), the quarter turn
    // (0, 2), and the position moves it to (100, 52).
    EXPECT_NEAR(b.x, 100, 1e-4);
    EXPECT_NEAR(b.y, 52, 1e-4);

    Matrix3 full;
    full.BuildFromTransform(t);
    Vector f = full.TransformPointFull({6, 5});
    EXPECT_NEAR(f.x, 100, 1e-4);
    EXPECT_NEAR(f.y, 52, 1e-4);
    // Inverts in place, so from here on the same object maps results back to source points.
    ASSERT_TRUE(full.Invert());
    Vector back = full.TransformPointFull({100, 52});
    EXPECT_NEAR(back.x, 6, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);

    // A zero x scale makes the determinant 0. Invert must report that and leave no NaN from a
    // division by it.
    t.scale = {0, 1, 1};
    Matrix3 singular;
    singular.BuildFromTransform(t);
    EXPECT_FALSE(singular.Invert());
    for (float v : singular.m) EXPECT_FALSE(std::isnan(v));
}

TEST(RenderState, PushBeyondTheStackIsRefused) {
    CRenderState rs;
    int pushed = 0;
    testing::internal::CaptureStdout();
    while (rs.PushMatrix()) ++pushed;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rs.GetDepth(), CRenderState::kMaxDepth - 1);
    // The depth starts at 1 and ends at kMaxDepth - 1, which leaves room for kMaxDepth - 2 pushes.
    EXPECT_EQ(pushed, CRenderState::kMaxDepth - 2);
    EXPECT_NE(out.find("ERROR: "), std::string::npos);
}

TEST(Random, FifteenBitRangeAndRepeatable) {
    SeedRand15(7);
    int first = Rand15();
    bool high = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Rand15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        // Without this, a generator that never sets its top bit would still pass the range checks.
        high |= v > 16383;
    }
    EXPECT_TRUE(high);
    // Seeding again has to restart the sequence even after thousands of draws.
    SeedRand15(7);
    EXPECT_EQ(Rand15(), first);
}
