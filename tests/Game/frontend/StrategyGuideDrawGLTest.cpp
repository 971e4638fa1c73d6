// The strategy guide on the page of level 1, drawn by the real renderer from the sample layouts,
// pictures, strings and fonts.
#include <gtest/gtest.h>

#include <string>

#include "../gameplay/HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "frontend/StrategyGuideWindow.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 1024, kH = 768;
const char* const kFrameFile = "gl_strategy_guide.png";

class StrategyGuideDrawGL : public HudDrawGL {
protected:
    StrategyGuideDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
    void TearDown() override {
        // Its pictures are of this test's cache.
        CStrategyGuideWindow::ReleaseShared();
        HudDrawGL::TearDown();
    }
};

TEST_F(StrategyGuideDrawGL, TheFirstLevelsPageMatchesTheReference) {
    CBaseWidget* root = Make("root");
    root->SetSizeF(kW, kH, 0);
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    root->AddChild(guide);
    guide->Show();
    for (int i = 0; i < 5; ++i) Frame(root, 0.05f);
    ASSERT_EQ(guide->GetShownLevel(), 1);
    ASSERT_TRUE(guide->AreNumbersPlaced());

    gl.Draw(root);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/frontend/strategy_guide.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
