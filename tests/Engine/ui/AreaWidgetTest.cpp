/*
 * Checks which points an area widget counts as hits, how layout attributes fill in its shape, and
 * which lines its debug outline draws, then how a cursor takes its size from a picture. The
 * fixture either builds an area under a placed parent or loads one from a line of layout text. Two
 * tables of cases run through the same fixture, one for hit points and one for malformed polygon
 * points. Drawn lines are read back from the fixture's `render`, which keeps adding to its list
 * until a test clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "core/ImageCodec.h"
#include "ui/AreaWidget.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::AreaType_Circle;
using QVX::stratum::ui::AreaType_Polygon;
using QVX::stratum::ui::AreaType_Rectangle;
using QVX::stratum::ui::CAreaWidget;

class AreaTest : public LayoutTest {
protected:
    // An area at world position (100, 100): its parent sits there, it at the parent's origin.
    CAreaWidget* AreaAt100(float parentDegrees = 0.0f) {
        CBaseWidget* parent = Make("parent");
        parent->SetPositionF(100, 100, 0);
        parent->SetRotation(parentDegrees);
        CAreaWidget* area = CAreaWidget::Create();
        // The area comes from its own Create and not from Make, so it is entered in the fixture's
        // list by hand.
        made.push_back(area);
        // An anchor that is none of the nine box points adds no offset, which leaves the area
        // exactly on its parent.
        area->SetAnchor(-1);
        parent->AddChild(area);
        return area;
    }
    CAreaWidget* LoadArea(const std::string& attributes) {
        // The attributes are pasted in as they are, so values use single quotes and must not
        // contain one.
        CBaseWidget* root = LoadText("<root><object type='area' name='a' " + attributes + "/></root>");
        // Gives null when the child is missing or is of another class, so callers assert on the
        // result before using it.
        return dynamic_cast<CAreaWidget*>(root->GetChildByName("a", false));
    }
};

// One row of the hit table. The point is in world coordinates, and parentDegrees turns the parent,
// not the area.
struct HitCase {
    const char* name;
    int type;
    float parentDegrees;
    Vector point;
    bool hit;
};
// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class AreaHitTest : public AreaTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(AreaHitTest, ShapeSitsAtTheWorldPositionUnrotated) {
    const HitCase& c = GetParam();
    CAreaWidget* area = AreaAt100(c.parentDegrees);
    area->SetAreaType(c.type);
    // Radius and polygon are both set for every row, so the type alone decides which one counts.
    area->SetRadius(10);
    // A thin bar to the right of the position: rotated by 90 degrees it would stand upright.
    area->SetPolygon({Vector(0, -2, 0), Vector(30, -2, 0), Vector(30, 2, 0), Vector(0, 2, 0)});
    EXPECT_EQ(area->HitTest(c.point), c.hit);
}

// The offsets (6, 8) and (10, 0) both lie exactly 10 from the centre, so the rim counts as a hit,
// while (8, 8) is about 11.3 away. Under the turned parent, (120, 100) is 20 along the unrotated
// bar. (100, 120) would be hit only if the bar turned too. Type 7 is no known shape and misses
// even at the centre.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AreaHitTest,
    ::testing::Values(HitCase{"CircleInside", AreaType_Circle, 0, Vector(106, 108, 0), true},
                      HitCase{"CircleOutside", AreaType_Circle, 0, Vector(108, 108, 0), false},
                      HitCase{"CircleOnTheRim", AreaType_Circle, 0, Vector(110, 100, 0), true},
                      HitCase{"PolygonUnderRotatedParent", AreaType_Polygon, 90, Vector(120, 100, 0), true},
                      HitCase{"PolygonWhereRotationWouldPutIt", AreaType_Polygon, 90, Vector(100, 120, 0), false},
                      HitCase{"UnknownTypeNeverHits", 7, 0, Vector(100, 100, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaTest, RectangleIsTheSizeBox) {
    CAreaWidget* area = AreaAt100();
    // No type is set here, so this is the shape an area starts with. With the hot spot in the
    // middle the box spans 90 to 110, which takes in 105 and leaves out 115.
    area->SetSizeF(20, 20, 0);
    EXPECT_TRUE(area->HitTest(Vector(105, 105, 0)));
    EXPECT_FALSE(area->HitTest(Vector(115, 100, 0)));
}

TEST_F(AreaTest, LayoutReadsCircleAndPolygon) {
    CAreaWidget* circle = LoadArea("area_type='circle' radius='12.5'");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetAreaType(), AreaType_Circle);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 12.5f);
    // Semicolons part the points and commas the two numbers. Blanks around a number are accepted,
    // and the closing semicolon adds no fourth point.
    CAreaWidget* polygon = LoadArea("area_type='polygon' polygon='0,0; 10,0;10, 10;'");
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetAreaType(), AreaType_Polygon);
    EXPECT_EQ(polygon->GetPolygon(), (std::vector<Vector>{Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)}));
    // The radius belongs to circles only.
    CAreaWidget* other = LoadArea("area_type='rectangle' radius='5'");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetAreaType(), AreaType_Rectangle);
    EXPECT_FLOAT_EQ(other->GetRadius(), 0.0f);
}

// One malformed point. The test puts it between two good ones to show that reading goes on after
// it.
struct BadPointCase {
    const char* name;
    const char* polygon;
};
void PrintTo(const BadPointCase& c, std::ostream* os) { *os << c.name; }

class AreaBadPointTest : public AreaTest, public ::testing::WithParamInterface<BadPointCase> {};

TEST_P(AreaBadPointTest, PointWithoutTwoNumbersIsSkippedWithAMessage) {
    CAreaWidget* area = nullptr;
    // For "5" the attribute reads 1,2;5;3,4 and only the outer two points survive. The message is
    // printed while loading, so the load has to run inside the capture.
    const std::string out = CaptureStdout(
        [&] { area = LoadArea(std::string("area_type='polygon' polygon='1,2;") + GetParam().polygon + ";3,4'"); });
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetPolygon(), (std::vector<Vector>{Vector(1, 2, 0), Vector(3, 4, 0)}));
    EXPECT_NE(out.find("polygon point"), std::string::npos) << out;
}

// "5,6x" fails because text is left after the number, and 1e99 because it is beyond the range of a
// float.
INSTANTIATE_TEST_SUITE_P(Points, AreaBadPointTest,
                         ::testing::Values(BadPointCase{"OneNumber", "5"}, BadPointCase{"ThreeNumbers", "5,6,7"},
                                           BadPointCase{"NotANumber", "a,6"}, BadPointCase{"TrailingText", "5,6x"},
                                           BadPointCase{"EmptyHalf", ",6"}, BadPointCase{"Infinite", "5,1e99"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaTest, UnknownAreaTypeKeepsTheTypeWithAMessage) {
    // The template makes the area a circle first. The unknown word on the element must then leave
    // that type alone, not fall back to a default.
    WriteFile("xml/screens/area_template.xml", "<t area_type='circle' radius='3'/>");
    CAreaWidget* area = nullptr;
    const std::string out =
        CaptureStdout([&] { area = LoadArea("template='xml/screens/area_template.xml' area_type='hexagon'"); });
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetAreaType(), AreaType_Circle);
    EXPECT_FLOAT_EQ(area->GetRadius(), 3.0f);
    EXPECT_NE(out.find("hexagon"), std::string::npos) << out;
}

TEST_F(AreaTest, OutlineIsDrawnOnlyWithDebug) {
    CAreaWidget* area = AreaAt100();
    area->SetAreaType(AreaType_Circle);
    area->SetRadius(10);
    CRenderState state(&render);
    // Called directly with debug off, so the check has to sit inside DrawDebug and not just in
    // Draw.
    area->DrawDebug(state);
    EXPECT_TRUE(render.lines.empty());
    area->SetDebug(true);
    area->Draw(state);
    // A circle in 36 pieces has 10 degrees to each. The first piece starts at angle zero, at 100 +
    // 10 = 110.
    ASSERT_EQ(render.lines.size(), 36u);
    EXPECT_NEAR(render.lines[0].x1, 110, 1e-3);
    EXPECT_NEAR(render.lines[0].y1, 100, 1e-3);
    EXPECT_EQ(render.lines[0].color, 0xFFFFFFFFu);
    render.lines.clear();
    area->SetAreaType(AreaType_Polygon);
    area->SetPolygon({Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)});
    area->Draw(state);
    // Three points give two lines, so the polygon's outline is not closed back to its start. The
    // second line runs from (110, 100) to (110, 110).
    ASSERT_EQ(render.lines.size(), 2u);
    EXPECT_FLOAT_EQ(render.lines[1].x1, 110);
    EXPECT_FLOAT_EQ(render.lines[1].y2, 110);
}

class CursorTest : public LayoutTest {};

TEST_F(CursorTest, CursorTakesTheImageSizeAndItsUpperLeftFollowsThePosition) {
    dir.Write("images/cursor.png", "");
    // Four bytes for each pixel, all 255, which is opaque white.
    std::vector<uint8_t> rgba(size_t(12) * 16 * 4, 255);
    ASSERT_TRUE(QVX::WritePngFile((dir.Path() / "images/cursor.png").string(), 12, 16, rgba.data()));
    auto* cursor = QVX::stratum::ui::CCursorWidget::Create();
    made.push_back(cursor);
    // The cursor comes with its image child already in place. GetImage is used below without
    // adding one.
    ASSERT_EQ(cursor->GetChildren().size(), 1u);
    // With hot spot 0 the position is the upper left corner, so the first corner can be compared
    // with (200, 150) directly.
    cursor->SetHotSpot(0, Vector());
    cursor->SetTexture("images/cursor.png");
    cursor->SetPositionF(200, 150, 0);
    EXPECT_EQ(cursor->GetSize(), Vector(12, 16, 0));
    // Corners are stored results, so they must be computed again after the texture and the
    // position have changed.
    cursor->GetImage()->UpdateBounds();
    const Vector corner = cursor->GetImage()->GetCorners()[0];
    EXPECT_FLOAT_EQ(corner.x, 200);
    EXPECT_FLOAT_EQ(corner.y, 150);
}

}  // namespace
}  // namespace widget_test
