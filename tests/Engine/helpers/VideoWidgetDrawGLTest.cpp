// The sample videos drawn through OpenGL: the first frame against ffmpeg's own RGB decode, and the
// alpha video over a coloured background, which shows through where the alpha half is black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "GLDrawing.h"
#include "VideoTestSupport.h"
#include "core/ImageCodec.h"
#include "helpers/VideoWidget.h"
#include "platform/TheoraVideoManager.h"

using namespace widget_test;
using QVX::stratum::ui::CVideoWidget;

namespace {

constexpr int kW = 320, kH = 240;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

class VideoWidgetDrawGL : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        if (!gl.OpenContext(kW, kH)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender());
        canvas = Vector(kW, kH, 0);
        gl.Fill(services);
        services.videos = &manager;
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile("gl_video_actual.png", kW, kH, pixels.data());
            std::printf("frame written to gl_video_actual.png\n");
        }
        WidgetTest::TearDown();
    }
    // Held on its first frame, centred on the window.
    CVideoWidget* MakeVideo(const std::string& path, bool opaque) {
        CVideoWidget* v = CVideoWidget::Create();
        made.push_back(v);
        v->Init(path, false, false, false, opaque);
        return v;
    }
    // One frame over the background colour, read back.
    void DrawOver(CVideoWidget* v, uint32_t background) {
        QVX::CRenderState state(&gl.render);
        gl.render.BeginFrame();
        gl.device->Clear(background, 0);
        v->DrawTree(state);
        gl.render.EndFrame();
        ASSERT_TRUE(gl.ReadPixels(pixels));
    }
    // The largest channel difference between the drawn window pixel and an ffmpeg RGB pixel.
    int Difference(int wx, int wy, const std::string& rgb, int width, int fx, int fy) const {
        const uint8_t* p = &pixels[(size_t(wy) * kW + wx) * 4];
        const auto* q = reinterpret_cast<const uint8_t*>(rgb.data()) + (size_t(fy) * width + fx) * 3;
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(p[c]) - int(q[c])));
        return most;
    }

    GLDrawing<> gl;
    QVX::platform::TheoraVideoManager manager;
    std::vector<uint8_t> pixels;
};

TEST_F(VideoWidgetDrawGL, TheFirstFrameMatchesFfmpegsRgbDecode) {
    const std::string rgb = video_test::Fixture("sample.rgb");
    ASSERT_GE(rgb.size(), size_t(kW) * kH * 3);
    CVideoWidget* v = MakeVideo("videos/sample.ogv", true);
    ASSERT_NE(v->GetClip(), nullptr);
    DrawOver(v, kMagenta);

    // Colour edges may round differently where the chroma is upsampled; the rest is within a few levels.
    size_t off = 0;
    long total = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int d = Difference(x, y, rgb, kW, x, y);
            total += d;
            if (d > 8) ++off;
        }
    EXPECT_LE(off, size_t(kW) * kH / 200) << "pixels off by more than 8 levels";
    EXPECT_LT(double(total) / (kW * kH), 1.5) << "mean difference";
}

TEST_F(VideoWidgetDrawGL, TheAlphaVideoIsTransparentWhereItsAlphaIsBlack) {
    // 320 x 120: the colour on the left, its round mask (radius 50 about 80, 60) on the right.
    constexpr int kFrameW = 320, kHalf = 160, kFrameH = 120;
    const std::string rgb = video_test::Fixture("sample_alpha.rgb");
    ASSERT_GE(rgb.size(), size_t(kFrameW) * kFrameH * 3);
    CVideoWidget* v = MakeVideo("videos/sample_alpha.ogv", false);
    ASSERT_NE(v->GetClip(), nullptr);
    DrawOver(v, kMagenta);

    // The colour half lands centred: window x 80..240, y 60..180.
    const int left = (kW - kHalf) / 2, top = (kH - kFrameH) / 2;
    for (auto [fx, fy] : {std::pair{3, 3}, {156, 3}, {3, 116}, {156, 116}, {80, 4}}) {
        const uint8_t* p = &pixels[(size_t(top + fy) * kW + left + fx) * 4];
        // The mask is coded with loss: black comes back within a level or two.
        EXPECT_GE(p[0], 250) << fx << "," << fy;
        EXPECT_LE(p[1], 5) << fx << "," << fy;
        EXPECT_GE(p[2], 250) << fx << "," << fy;
    }
    // Well inside the mask the picture covers the background.
    size_t off = 0, inside = 0;
    for (int fy = 30; fy < 90; ++fy)
        for (int fx = 50; fx < 110; ++fx) {
            if ((fx - 80) * (fx - 80) + (fy - 60) * (fy - 60) > 40 * 40) continue;
            ++inside;
            if (Difference(left + fx, top + fy, rgb, kFrameW, fx, fy) > 12) ++off;
        }
    EXPECT_LE(off, inside / 100) << "of " << inside << " pixels inside the mask";
    // Outside the colour half the background is untouched.
    const uint8_t* outside = &pixels[(size_t(kH / 2) * kW + left - 5) * 4];
    EXPECT_EQ(outside[1], 0);
    EXPECT_EQ(outside[0], 255);
}

}  // namespace
