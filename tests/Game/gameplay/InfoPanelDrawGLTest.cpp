// An object's description in the info panel, a title over two lines of item icons with their
// counts, drawn by the real renderer from the sample layout, images and fonts.
#include <gtest/gtest.h>

#include <string>

#include "HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 320, kH = 200;
const char* const kFrameFile = "gl_info_panel.png";

class InfoPanelDrawGL : public HudDrawGL {
protected:
    InfoPanelDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
};

TEST_F(InfoPanelDrawGL, ATitleOverTwoLinesOfIconsMatchesTheReference) {
    // The stock holds the food but not the stone, so one count shows short.
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    scene->SetLevelId(1);
    scene->GetResources().Init(10, 0, 0, 0, 0);

    CBaseWidget* frame = Make("frame");
    frame->SetSizeF(kW, kH, 0);
    CInfoPanel* panel = CInfoPanel::Create();
    made.push_back(panel);
    frame->AddChild(panel);
    panel->ClearLines();
    panel->SetTitle("building_food_1");
    panel->SetLineCaption(0, IInfoPanelLines::kNeedLine, "");
    panel->AddLineItem(0, "food", 5, false);
    panel->AddLineItem(0, "stone", 3, false);
    panel->SetLineCaption(1, IInfoPanelLines::kGivesLine, "");
    panel->AddLineItem(1, "wood", 2, false);
    panel->AddLineItem(1, "gold", 1, false);
    panel->AddLineItem(1, "inventory:berry", 4, false);
    panel->Layout();
    // Placed as a hover at the frame's centre places it, fully faded in.
    panel->SetHotSpot(CInfoPanel::kHotSpotBelow, Vector());
    panel->SetPositionF(0, -panel->GetSize().y / 2.0f, 0);
    panel->SetOpacity(255.0f);
    ASSERT_FLOAT_EQ(panel->GetSize().y, 165.0f);

    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/gameplay/info_panel.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
