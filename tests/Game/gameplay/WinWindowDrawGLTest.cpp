// The win window with its three stars landed, drawn by the real renderer from the sample
// layout, images, fonts and trail emitters.
#include <gtest/gtest.h>

#include <string>

#include "HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "core/Random.h"
#include "gameplay/WinWindow.h"
#include "particles/EmmiterWidget.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 520, kH = 360;
const char* const kFrameFile = "gl_win_window.png";

class WinWindowDrawGL : public HudDrawGL {
protected:
    WinWindowDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
};

TEST_F(WinWindowDrawGL, ThreeLandedStarsMatchTheReference) {
    QVX::SeedRand15(11);
    CBaseWidget* frame = Make("frame");
    frame->SetSizeF(kW, kH, 0);
    CWinWindow* window = CWinWindow::Create();
    made.push_back(window);
    frame->AddChild(window);
    frame->ApplyPendingChanges();
    window->Show();
    window->SetStars(3);
    // The last star lands at 1.7 s and ends its shrink at 2.1 s; its sparks are out by 3 s.
    for (int i = 0; i < 70; ++i) Frame(frame, 0.05f);
    for (int i = 0; i < CWinWindow::kStarCount; ++i) {
        ASSERT_EQ(window->GetStar(i)->GetPosition(), window->GetStarHome(i));
        ASSERT_EQ(window->GetTrail(i)->GetLiveCount(), 0);
    }

    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/gameplay/win_window.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
