// The ifrit: its figure and emitter from the level node, the sway on the figure's corners, the
// still frame, and the burst that a second Crash restarts and that shoots once.
#include <gtest/gtest.h>

#include <cmath>

#include "GLDrawing.h"
#include "ResourceTestSupport.h"
#include "core/SineTable.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/IfritPathObject.h"
#include "objects/ObjectTypes.h"
#include "particles/EmmiterWidget.h"
#include "core/TextureResource.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;

namespace {

class IfritTest : public resource_test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Pictures need a texture manager behind the cache; drawing stays with the recording renderer.
        pictures.Fill(services);
        // Set after Fill so that this pointer is the one in force when the cache and the widgets
        // are made.
        services.render = &render;
        RegisterObjectTypes();
        MakeScene(3);
        root = widget_test::WidgetTest::Make("root");
    }
    // Goes through the factory by name, so RegisterObjectTypes must have run first. Gives null
    // when the name makes no CIfritPathObject, which is why the tests assert on the result before
    // using it.
    CIfritPathObject* Place() {
        CBaseWidget* made = CPathObjectFactory::GetInstance().CreateByName("ifrit");
        auto* ifrit = dynamic_cast<CIfritPathObject*>(made);
        if (!ifrit) return nullptr;
        // The local variable has the same name as the fixture's list, so the list is reached
        // through this.
        this->made.push_back(ifrit);
        LoadElement(ifrit, "<object type='ifrit' point='1'/>");
        root->AddChild(ifrit);
        return ifrit;
    }
    // Runs whole frames of 0.05 s. The quotient is rounded because a float division can land just
    // below a whole number and lose a frame: 0.6 s gives 12 frames, 0.55 s gives 11.
    static void Step(CBaseWidget* widget, float seconds) {
        for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) widget->Update(0.05f);
    }
    // Points into the live mesh, so a pointer fetched once shows the offsets of later updates too.
    // Copy the vectors to keep a moment's values.
    static const Vector* Corners(CIfritPathObject* ifrit) { return ifrit->GetFigure()->GetMesh().cornerOffsets; }

    GLDrawing<> pictures;
    CBaseWidget* root = nullptr;
};

TEST_F(IfritTest, TheLevelNodeGivesAFigureWithAnEmitterOnItsOpaquePixels) {
    CIfritPathObject* ifrit = Place();
    ASSERT_NE(ifrit, nullptr);
    EXPECT_EQ(ifrit->GetResourceId(), "ifrit");
    EXPECT_EQ(ifrit->GetTemplate()->size, Vector(72, 108, 0));
    EXPECT_FALSE(ifrit->IsAvailable());
    EXPECT_TRUE(ifrit->HasCorners());
    EXPECT_FALSE(ifrit->IsBursting());

    auto* figure = ifrit->GetFigure();
    EXPECT_EQ(figure->GetTexturePath(), CIfritPathObject::kFigurePath);
    const Vector size = figure->GetSize();
    // Wider than the placeholder means that the real picture was loaded; the emitter's checks
    // below depend on its pixels.
    EXPECT_GT(size.x, float(QVX::CTextureResource::kPlaceholderSize));
    CEmmiterWidget* emitter = ifrit->GetEmitter();
    EXPECT_EQ(emitter->GetZoneKind(), CEmmiterWidget::Zone_Mask);
    // Half the figure's size to the left and up, so the mask's origin falls on the corner of a
    // figure centred on the object.
    EXPECT_EQ(emitter->GetPosition(), Vector(-size.x / 2, -size.y / 2, 0));
    EXPECT_GT(emitter->GetCount(), 0);
    const auto& looks = ifrit->GetObjectContainer()->GetChildren();
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0], figure);
    EXPECT_EQ(looks[1], emitter);
}

TEST_F(IfritTest, TheFigureSwaysOnItsTopCornersAndAStillFrameKeepsTheDrift) {
    CIfritPathObject* ifrit = Place();
    ASSERT_NE(ifrit, nullptr);
    ifrit->Update(0.5f);
    const float drift = 50.0f * QVX::FastCos(50.0f);
    // The lean is the angle of the drift against the frame time. It is added to the left corner's
    // height and taken from the right one's, so the top edge tilts.
    const float e = std::atan2(drift, 0.5f);
    EXPECT_FLOAT_EQ(ifrit->GetDrift(), drift);
    const Vector* c = Corners(ifrit);
    EXPECT_FLOAT_EQ(c[0].x, -4 * QVX::FastSin(0.5f));
    EXPECT_FLOAT_EQ(c[1].x, 4 * QVX::FastSin(0.5f));
    EXPECT_FLOAT_EQ(c[0].y, 1.6f * QVX::FastSin(0.5f) + e);
    EXPECT_FLOAT_EQ(c[1].y, 1.6f * QVX::FastSin(0.675f) - e);
    // The bottom corners stay at zero, which keeps the figure standing in place while its top
    // moves.
    EXPECT_EQ(c[2], Vector());
    EXPECT_EQ(c[3], Vector());

    // A frame of 0: the drift stays and the lean is left out for that frame.
    ifrit->Update(0.0f);
    EXPECT_FLOAT_EQ(ifrit->GetDrift(), drift);
    EXPECT_FLOAT_EQ(ifrit->GetSwayTime(), 0.5f);
    EXPECT_FLOAT_EQ(c[0].y, 1.6f * QVX::FastSin(0.5f));
    EXPECT_FLOAT_EQ(c[1].y, 1.6f * QVX::FastSin(0.675f));
}

TEST_F(IfritTest, CrashingTwiceRestartsTheBurstAndShootsOnce) {
    CIfritPathObject* ifrit = Place();
    ASSERT_NE(ifrit, nullptr);
    CEmmiterWidget* emitter = ifrit->GetEmitter();
    ifrit->Update(0.05f);
    ifrit->Crash();
    EXPECT_FLOAT_EQ(ifrit->GetBurstTimeLeft(), CIfritPathObject::kBurstSeconds);
    // Copies, not pointers: they hold the offsets from before the burst, against which the stretch
    // is measured.
    const Vector left = Corners(ifrit)[0], right = Corners(ifrit)[1];
    Step(ifrit, 0.6f);
    // The top stretches apart and up while bursting.
    EXPECT_NEAR(Corners(ifrit)[0].x, left.x - 1.1f * 20.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(Corners(ifrit)[1].x, right.x + 1.1f * 20.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(Corners(ifrit)[0].y, left.y - 20.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(Corners(ifrit)[1].y, right.y - 20.0f * 0.6f, 1e-3f);
    ifrit->Crash();
    Step(ifrit, 0.6f);
    // 1.2 s after the first crash, but only 0.6 s after the second.
    EXPECT_TRUE(ifrit->IsBursting());
    EXPECT_TRUE(ifrit->GetFigure()->IsVisible());
    EXPECT_EQ(emitter->GetLiveCount(), 0);

    // Now 1.15 s after the second crash, which is past the end of the restarted burst: the figure
    // goes and the particles come in its place.
    Step(ifrit, 0.55f);
    EXPECT_FALSE(ifrit->IsBursting());
    EXPECT_FLOAT_EQ(ifrit->GetBurstTimeLeft(), 0.0f);
    EXPECT_FALSE(ifrit->GetFigure()->IsVisible());
    EXPECT_GT(emitter->GetLiveCount(), 0);
    EXPECT_LE(emitter->GetLiveCount(), emitter->GetCount());
    // The particles live at most 1.6 s and are not shot again.
    Step(ifrit, 2.0f);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    // A second wait, so that a late shot owed to the first crash would show up as live particles.
    Step(ifrit, 2.0f);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    EXPECT_FALSE(ifrit->GetFigure()->IsVisible());
}

}  // namespace
