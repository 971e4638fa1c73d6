/*
 * Checks where widgets end up and how they look: anchors and hot spots, rotation, colour cascade,
 * hit tests, the matrices handed down while drawing, debug outlines, and moves between parents.
 * Expected values are worked out here by small helpers or by hand and compared with the widget's
 * transform, colour or recorded lines. A widget keeps what was requested apart from what is drawn,
 * as with GetPosition and the transform, or GetOwnColor and GetColor, and many tests compare both.
 * Placement depends on the parent, so children are usually added before they are positioned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetTestSupport.h"

using namespace widget_test;
using namespace QVX::stratum::ui;
using QVX::STransform;

namespace {

// The displayed channel under a cascading parent, cut down to a whole number. A parent alpha of
// 128 and an own alpha of 200 give 128 / 255 * 200 = 100.39, so 100. The steps stay in float and
// in this order, because another order could round to a neighbouring value.
int Cascade(int parent, int channel) {
    return static_cast<int>(static_cast<float>(parent) / 255.0f * static_cast<float>(channel));
}

void ExpectMatrixNear(const Matrix3& actual, const Matrix3& expected) {
    // The small tolerance takes up the float error that sine, cosine and the product bring in.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << "element " << i;
}

// The point of a hot-spot kind within a box.
Vector PointOf(int kind, float w, float h) {
    // Kinds 0 to 8 count row by row, so the remainder is the column and the whole-number quotient
    // the row. Kind 5 in a 200 x 100 box is column 2, row 1, which is (200, 50).
    return Vector((kind % 3) * w / 2, (kind / 3) * h / 2);
}

// Draws nothing and answers Handled, to show what such an answer does to the parent's walk.
class StopDraw : public CBaseWidget {
public:
    static StopDraw* Create() { return CreateWidget<StopDraw>(); }
    ReturnCodes DrawTree(CRenderState&) override { return ReturnCodes_Handled; }
};

}  // namespace

TEST_F(WidgetTest, AnchorAndParentHotSpotPlaceTheRequestedPointInTheParentBox) {
    const float w = 200, h = 100;
    const Vector custom(30, 40, 0);
    // Hot spots go one past the nine box points, to 9, while anchors stop at 8. The custom offset
    // is passed with every kind.
    for (int hotSpot = 0; hotSpot <= 9; ++hotSpot) {
        for (int anchor = 0; anchor <= 8; ++anchor) {
            CBaseWidget* parent = Make("parent");
            parent->SetSizeF(w, h, 0);
            parent->SetHotSpot(hotSpot, custom);
            CBaseWidget* child = Make("child");
            child->SetAnchor(anchor);
            parent->AddChild(child);
            child->SetPositionF(10, 20, 0);

            // Children are drawn relative to the parent's hot spot; seen from the parent's upper
            // left corner the child sits at the anchor's point plus the requested offset.
            const Vector drawn = child->GetTransform().position;
            const Vector parentPivot = parent->GetHotSpotOffset(hotSpot);
            // With hot spot 4 and anchor 8 the pivot is (100, 50) and the anchor's point (200,
            // 100). The child is drawn at (110, 70), and adding the pivot gives the expected (210,
            // 120).
            const Vector expected = PointOf(anchor, w, h) + Vector(10, 20);
            EXPECT_FLOAT_EQ(drawn.x + parentPivot.x, expected.x) << "hot spot " << hotSpot << " anchor " << anchor;
            EXPECT_FLOAT_EQ(drawn.y + parentPivot.y, expected.y) << "hot spot " << hotSpot << " anchor " << anchor;
            // Asking for the position gives back the requested offset, not the drawn place.
            EXPECT_EQ(child->GetPosition(), Vector(10, 20, 0));
        }
    }
    CBaseWidget* ul = Make("ul");
    ul->SetSizeF(w, h, 0);
    ul->SetHotSpot(0, Vector());
    CBaseWidget* mid = Make("mid");
    mid->SetSizeF(w, h, 0);
    for (CBaseWidget* parent : {ul, mid}) {
        CBaseWidget* child = Make("c");
        child->SetAnchor(0);
        parent->AddChild(child);
        child->SetPosition(Vector(10, 20, 0));
        // The second parent keeps its middle hot spot, so its upper left corner is at (-100, -50)
        // and the offset leads to (-90, -30).
        const Vector expected = parent == ul ? Vector(10, 20, 0) : Vector(-90, -30, 0);
        EXPECT_EQ(child->GetTransform().position, expected);
    }
}

TEST_F(WidgetTest, ParentWithoutSizePlacesInTheRequestedCanvas) {
    CBaseWidget* root = Make("root");
    CBaseWidget* child = Make("child");
    child->SetAnchor(0);
    root->AddChild(child);
    child->SetPositionF(10, 20, 0);
    // The parent has no size, so the canvas stands in for its box. Its upper left corner is half a
    // canvas from the middle, here (-512, -384).
    EXPECT_EQ(child->GetTransform().position, Vector(10 - 512, 20 - 384, 0));
    canvas = Vector(800, 600, 0);
    // A new canvas size takes effect on the child when its layout is run again.
    child->UpdateLayout();
    EXPECT_EQ(child->GetTransform().position, Vector(10 - 400, 20 - 300, 0));
}

TEST_F(WidgetTest, AnchorOutsideTheNinePointsKeepsTheDrawnPositionSteady) {
    CBaseWidget* parent = Make("parent");
    parent->SetSizeF(100, 100, 0);
    parent->SetHotSpot(0, Vector());
    CBaseWidget* child = Make("child");
    child->SetAnchor(11);
    parent->AddChild(child);
    child->SetPositionF(5, 6, 0);
    // Layout has to start from the requested position each time. If it built on the drawn one,
    // repeated calls could make the widget drift.
    child->UpdateLayout();
    child->UpdateLayout();
    EXPECT_EQ(child->GetTransform().position, Vector(5, 6, 0));
}

TEST_F(WidgetTest, RotationIsFoldedOnce) {
    const struct {
        float in, stored;
    } cases[] = {{-30, 330}, {725, 365}, {360, 0}, {800, 440}, {45, 45}};
    CBaseWidget* w = Make();
    for (const auto& k : cases) {
        w->SetRotation(k.in);
        EXPECT_FLOAT_EQ(w->GetRotation(), k.stored) << k.in;
        EXPECT_FLOAT_EQ(w->GetTransform().angle, k.stored * 3.1415927f / 180.0f) << k.in;
    }
}

TEST_F(WidgetTest, ColourAndOpacityCascadeAsChannelProducts) {
    CBaseWidget* parent = Make("parent");
    // With this flag red, green and blue are handed down too. The child below does not set it and
    // hands down opacity alone.
    parent->SetCascadeColorChange(true);
    // The packed value holds alpha in the highest byte, then red, green and blue: 0x80, 0xC0,
    // 0x80, 0x40.
    parent->SetColor(Color(0x80C08040u), true);
    CBaseWidget* child = Make("child");
    child->SetColor(Color(0xC8FFFFFFu), true);
    CBaseWidget* plain = Make("plain");
    plain->SetIgnoreCascadeColor(true);
    plain->SetColor(Color(0xFF102030u), true);
    CBaseWidget* grand = Make("grand");
    grand->SetColor(Color(0x64FFFFFFu), true);
    parent->AddChild(child);
    parent->AddChild(plain);
    child->AddChild(grand);

    const Color c = child->GetColor();
    EXPECT_EQ(c.GetA(), Cascade(0x80, 0xC8));
    EXPECT_EQ(c.GetR(), Cascade(0xC0, 0xFF));
    EXPECT_EQ(c.GetG(), Cascade(0x80, 0xFF));
    EXPECT_EQ(c.GetB(), Cascade(0x40, 0xFF));
    // Ignoring the cascade keeps the widget's own red, green and blue, but its opacity is still
    // scaled by the parent.
    EXPECT_EQ(plain->GetColor().GetA(), Cascade(0x80, 0xFF));
    EXPECT_EQ(plain->GetColor().packed & 0xFFFFFFu, 0x102030u);
    // The child cascades opacity only, so the grandchild keeps its own red, green and blue.
    EXPECT_EQ(grand->GetColor().GetA(), Cascade(c.GetA(), 0x64));
    EXPECT_EQ(grand->GetColor().packed & 0xFFFFFFu, 0xFFFFFFu);

    // Re-cascading starts from each child's own colour.
    parent->SetOpacity(255);
    // The child was showing an alpha of 100. Scaling its own 200 by 255 / 255 gives 200 again,
    // which the displayed value could not have given back.
    EXPECT_EQ(child->GetColor().GetA(), 0xC8);
    EXPECT_EQ(grand->GetColor().GetA(), Cascade(0xC8, 0x64));

    // Without cascade only the displayed colour changes.
    child->SetColor(Color(0x11223344u), false);
    EXPECT_EQ(child->GetColor(), Color(0x11223344u));
    // The own colour is untouched, so a later cascade would still start from it.
    EXPECT_EQ(child->GetOwnColor(), Color(0xC8FFFFFFu));
}

TEST_F(WidgetTest, OpacityIsClampedToAByte) {
    // Fractions are cut, not rounded, so 127.9 gives 127. Not-a-number needs care of its own,
    // since comparisons with it are false and C++ leaves its conversion to an integer undefined.
    // It ends up as 0.
    const struct {
        float in;
        int alpha;
    } cases[] = {{300, 255}, {255, 255}, {127.9f, 127}, {0.5f, 0}, {-5, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    CBaseWidget* w = Make();
    for (const auto& k : cases) {
        w->SetOpacity(k.in);
        EXPECT_EQ(w->GetColor().GetA(), k.alpha) << k.in;
        EXPECT_EQ(w->GetOwnColor().GetA(), k.alpha) << k.in;
    }
}

TEST_F(WidgetTest, HitTestFollowsRotationScaleAndParents) {
    CBaseWidget* w = Make("bar");
    w->SetSizeF(100, 20, 0);  // hot spot in the middle by default
    w->SetRotation(90);
    w->SetScaleOne(2);
    // Upright now: 40 wide, 200 tall around the origin.
    EXPECT_TRUE(w->HitTest(Vector(0, 90)));
    EXPECT_TRUE(w->HitTest(Vector(15, -95)));
    EXPECT_FALSE(w->HitTest(Vector(90, 0)));
    EXPECT_FALSE(w->HitTest(Vector(25, 0)));

    CBaseWidget* parent = Make("parent");
    parent->SetScaleOne(0.5f);
    parent->SetPositionF(100, 0, 0);
    CBaseWidget* box = Make("box");
    box->SetSizeF(40, 40, 0);
    parent->AddChild(box);
    // The parent's scale halves the 40 wide box to 20 around x = 100, so it spans 90 to 110. 108
    // is inside and 112 is not.
    EXPECT_TRUE(box->HitTest(Vector(108, 5)));
    EXPECT_FALSE(box->HitTest(Vector(112, 0)));

    // Local coordinates start at the upper left corner and are in unscaled units, so the pivot of
    // the 100 x 20 bar is (50, 10).
    const Vector pivot = w->WorldToLocal(Vector(0, 0));
    EXPECT_NEAR(pivot.x, 50, 0.05f);
    EXPECT_NEAR(pivot.y, 10, 0.05f);
    // Undoing the scale of 2 makes 90 into 45, and undoing the rotation lays it along the bar: 50
    // + 45 = 95.
    const Vector up = w->WorldToLocal(Vector(0, 90));
    EXPECT_NEAR(up.x, 95, 0.05f);
    EXPECT_NEAR(up.y, 10, 0.05f);
}

TEST_F(WidgetTest, DrawTreeHandsEachChildItsParentsMatrixAndRebuildsOnChange) {
    Probe* root = MakeProbe("root");
    root->SetPositionF(100, 50, 0);
    root->SetRotation(90);
    root->SetScaleOne(2);
    Probe* mid = MakeProbe("mid");
    // The size gives the hot spot a real offset from the corner, so the last check below can tell
    // the two matrix forms apart.
    mid->SetSizeF(40, 20, 0);
    mid->SetPositionF(10, 0, 0);
    Probe* leaf = MakeProbe("leaf");
    root->AddChild(mid);
    mid->AddChild(leaf);

    // Reads the transforms when called, so the same lambda serves again after the root has moved.
    auto expected = [&](bool withAnchor) {
        Matrix3 rootLocal;
        rootLocal.SetFromTransform(root->GetTransform(), false);
        Matrix3 midLocal;
        midLocal.SetFromTransform(mid->GetTransform(), withAnchor);
        // The child's own matrix comes first and the parent's is applied after it. Swapped, the
        // root's rotation and scale would not act on the child's offset.
        midLocal.Multiply(rootLocal);
        return std::pair<Matrix3, Matrix3>(rootLocal, midLocal);
    };
    CRenderState state(&render);
    EXPECT_EQ(root->DrawTree(state), ReturnCodes_NotHandled);
    ExpectMatrixNear(root->drawTop, Matrix3::Identity());
    ExpectMatrixNear(mid->drawTop, expected(false).first);
    ExpectMatrixNear(leaf->drawTop, expected(false).second);
    // Every matrix pushed during the walk has been taken off again, leaving the one the state
    // began with.
    EXPECT_EQ(state.GetDepth(), 1);

    // A grandparent that moved changes the matrix the middle widget gets: the leaf follows.
    root->SetPositionF(-30, 5, 0);
    root->DrawTree(state);
    // The middle widget itself has not changed since the first draw, so its own changes alone
    // cannot decide whether its matrix is rebuilt.
    ExpectMatrixNear(leaf->drawTop, expected(false).second);

    mid->SetChildrenUseHotSpot(true);
    root->DrawTree(state);
    ExpectMatrixNear(leaf->drawTop, expected(true).second);
}

TEST_F(WidgetTest, DrawTreeGatesOnVisibilityAlphaAndChildResults) {
    // Shared by the probes, which add "d:" and their name when drawn and "a:" and their name after
    // their children.
    std::vector<std::string> log;
    Probe* root = MakeProbe("root", &log);
    Probe* faded = MakeProbe("faded", &log);
    Probe* under = MakeProbe("under", &log);
    Probe* hidden = MakeProbe("hidden", &log);
    root->AddChild(faded);
    faded->AddChild(under);
    root->AddChild(hidden);
    faded->SetOpacity(0);
    hidden->SetVisible(false);
    CRenderState state(&render);
    // A fully transparent widget answers NotHandled and a hidden one Ignored. Neither draws, and
    // the visible child of the faded one stays undrawn with it.
    EXPECT_EQ(faded->DrawTree(state), ReturnCodes_NotHandled);
    EXPECT_EQ(hidden->DrawTree(state), ReturnCodes_Ignored);
    EXPECT_TRUE(log.empty());

    // A child answering 2 ends its parent's walk, skipping the later children and the after-draw.
    StopDraw* stopper = StopDraw::Create();
    made.push_back(stopper);
    Probe* after = MakeProbe("after", &log);
    hidden->SetVisible(true);
    root->AddChild(stopper);
    root->AddChild(after);
    // The faded child is passed over, hidden is drawn now that it is visible, and the stopper ends
    // the walk. So "a:root" and everything of `after` are missing from the log.
    EXPECT_EQ(root->DrawTree(state), ReturnCodes_Handled);
    EXPECT_EQ(log, (std::vector<std::string>{"d:root", "d:hidden", "a:hidden"}));
    // Leaving the walk early must still restore the matrix, or the next widget drawn would inherit
    // it.
    EXPECT_EQ(state.GetDepth(), 1);
}

TEST_F(WidgetTest, DebugOutlinesOfNestedWidgetsLieWhereTheAnchorsPutThem) {
    // A rotated, scaled box; inside it four children, each anchored and pivoted at one corner.
    CBaseWidget* root = Make("root");
    CBaseWidget* panel = Make("panel");
    panel->SetSizeF(200, 100, 0);
    panel->SetPositionF(40, -30, 0);
    panel->SetRotation(30);
    panel->SetScaleF(1.5f, 0.75f, 1);
    panel->SetDebug(true);
    root->AddChild(panel);
    const int corners[] = {0, 2, 8, 6};  // corner list order: (0,0), (w,0), (w,h), (0,h)
    std::vector<CBaseWidget*> kids;
    for (int kind : corners) {
        CBaseWidget* kid = Make("kid");
        kid->SetSizeF(20, 10, 0);
        // Hot spot and anchor are the same corner, so with a zero offset the two corners coincide
        // whatever the panel's rotation and scale.
        kid->SetHotSpot(kind, Vector());
        kid->SetAnchor(kind);
        kid->SetDebug(true);
        panel->AddChild(kid);
        kid->SetPositionF(0, 0, 0);
        kids.push_back(kid);
    }
    // The outlines are drawn from stored corners, so bounds are computed after all placing is done
    // and before the draw.
    panel->UpdateBounds();
    for (CBaseWidget* kid : kids) kid->UpdateBounds();
    CRenderState state(&render);
    root->DrawTree(state);
    // Five outlined widgets, the panel and its four children, with four lines each.
    ASSERT_EQ(render.lines.size(), 4u * 5u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& panelLine = render.lines[i];  // starts at panel corner i
        const auto& kidLine = render.lines[4 + 4 * i + i];
        EXPECT_NEAR(kidLine.x1, panelLine.x1, 0.05f) << "corner " << i;
        EXPECT_NEAR(kidLine.y1, panelLine.y1, 0.05f) << "corner " << i;
        EXPECT_EQ(kidLine.width, 3.0f);
        EXPECT_EQ(kidLine.color, 0xB4FFFFFFu);
    }
    // The outline is the one last computed: before any bounds, all at the origin.
    render.lines.clear();
    CBaseWidget* fresh = Make("fresh");
    fresh->SetSizeF(50, 50, 0);
    fresh->SetDebug(true);
    // Drawn without any UpdateBounds, so the size of 50 does not show in the lines.
    fresh->DrawTree(state);
    ASSERT_EQ(render.lines.size(), 4u);
    for (const auto& line : render.lines) EXPECT_EQ(line.x1 + line.y1 + line.x2 + line.y2, 0.0f);
}

TEST_F(WidgetTest, MoveToParentKeepingPlaceUsesTheInverseOfTheNewParent) {
    // Anchor 4 matches the new parent's middle hot spot and adds nothing. Anchor 0 adds (-50, -50)
    // there, which the move has to take out again.
    for (int anchor : {4, 0}) {
        CBaseWidget* oldParent = Make("old");
        oldParent->SetPositionF(-20, 10, 0);
        oldParent->SetRotation(20);
        CBaseWidget* w = Make("w");
        w->SetAnchor(anchor);
        oldParent->AddChild(w);
        w->SetPositionF(50, 30, 0);
        w->SetRotation(10);
        CBaseWidget* newParent = Make("new");
        newParent->SetSizeF(100, 100, 0);
        newParent->SetPositionF(200, 100, 0);
        newParent->SetRotation(90);
        // Unequal scales together with the quarter turn would expose an inverse that undoes the
        // parent's steps in the wrong order.
        newParent->SetScaleF(2, 0.5f, 1);

        // Has to be read before the move, which rewrites the local transform.
        const STransform before = w->GetTransform().GetWorldTransform();
        w->MoveToParent(newParent, true);
        ASSERT_EQ(w->GetParent(), newParent);
        const STransform after = w->GetTransform().GetWorldTransform();
        EXPECT_NEAR(after.position.x, before.position.x, 0.05f) << anchor;
        EXPECT_NEAR(after.position.y, before.position.y, 0.05f) << anchor;
        EXPECT_NEAR(after.angle, before.angle, 1e-4f) << anchor;
        EXPECT_NEAR(after.scale.x, before.scale.x, 1e-4f) << anchor;
        EXPECT_NEAR(after.scale.y, before.scale.y, 1e-4f) << anchor;
        // The requested rotation still reads 10, although the new parent is turned by 90 and the
        // world angle has not changed.
        EXPECT_FLOAT_EQ(w->GetRotation(), 10.0f);
        EXPECT_TRUE(oldParent->GetChildren().empty());
    }
}
