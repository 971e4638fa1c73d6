// The opening comic's first frame with its subtitle and buttons, faded in and drawn by the real
// renderer from the sample layout, frames, strings and fonts.
#include <gtest/gtest.h>

#include <string>

#include "../gameplay/HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "frontend/Comics.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 1024, kH = 768;
const char* const kFrameFile = "gl_comics_frame.png";

class ComicsDrawGL : public HudDrawGL {
protected:
    ComicsDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
};

TEST_F(ComicsDrawGL, TheFirstFrameWithItsSubtitleMatchesTheReference) {
    CBaseWidget* root = Make("root");
    root->SetSizeF(kW, kH, 0);
    CComics* comic = CComics::Create();
    made.push_back(comic);
    comic->Play("xml/comics/start.xml");
    root->AddChild(comic);
    for (int i = 0; i < 30; ++i) Frame(root, 0.05f);
    ASSERT_EQ(comic->GetCurrentIndex(), 0);
    ASSERT_EQ(comic->GetColor().GetA(), 255) << "faded in";
    ASSERT_EQ(comic->GetShownSubtitle(), strings.GetText("comics_start_1"));

    gl.Draw(root);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/frontend/comics_frame.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
