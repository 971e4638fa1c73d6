#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GLDrawing.h"
#include "WidgetTestSupport.h"
#include "core/ImageCodec.h"
#include "core/Mesh.h"

namespace widget_test {
namespace {

constexpr int kSize = 240;

class WidgetDrawGL : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        if (!gl.OpenContext(kSize, kSize)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender());
        services.render = &gl.render;
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile("gl_widget_outlines.png", kSize, kSize, pixels.data());
            std::printf("frame written to gl_widget_outlines.png\n");
        }
        WidgetTest::TearDown();
    }
    // Brightness of the canvas point (origin at the window centre, y down).
    int Brightness(float x, float y) const {
        const int px = int(kSize / 2 + x), py = int(kSize / 2 + y);
        const uint8_t* p = &pixels[(size_t(py) * kSize + px) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }

    // Records each outline and draws it.
    GLDrawing<RecordingRender> gl;
    std::vector<uint8_t> pixels;
};

TEST_F(WidgetDrawGL, NestedRotatedScaledAnchoredOutlinesLandWhereTheAnchorsPutThem) {
    CBaseWidget* root = Make("root");
    CBaseWidget* panel = Make("panel");
    panel->SetSizeF(100, 60, 0);
    panel->SetPositionF(10, -5, 0);
    panel->SetRotation(20);
    panel->SetScaleF(1.4f, 1.2f, 1);
    panel->SetDebug(true);
    root->AddChild(panel);
    for (int kind : {0, 2, 8, 6}) {
        CBaseWidget* kid = Make("kid");
        kid->SetSizeF(24, 14, 0);
        kid->SetHotSpot(kind, Vector());
        kid->SetAnchor(kind);
        kid->SetDebug(true);
        panel->AddChild(kid);
        kid->SetPositionF(0, 0, 0);
    }
    panel->UpdateBounds();
    for (CBaseWidget* kid : panel->GetChildren()) kid->UpdateBounds();

    gl.Draw(root);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    // The lines go to the renderer the walk was handed, not the fixture's.
    ASSERT_EQ(render.lines.size(), 0u);
    ASSERT_EQ(gl.render.lines.size(), 20u);
    // Every outline is drawn where the tree placed it: bright along the middle of each edge.
    for (const auto& line : gl.render.lines) {
        const float mx = (line.x1 + line.x2) / 2, my = (line.y1 + line.y2) / 2;
        EXPECT_GT(Brightness(mx, my), 120) << "edge through (" << mx << ", " << my << ")";
    }
    // The kids sit inside the panel's corners, so the panel's middle stays dark.
    EXPECT_LT(Brightness(10, -5), 20);
    // Each kid's first corner is the panel's corner it is anchored to.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(gl.render.lines[4 + 4 * i + i].x1, gl.render.lines[i].x1, 0.05f);
        EXPECT_NEAR(gl.render.lines[4 + 4 * i + i].y1, gl.render.lines[i].y1, 0.05f);
    }
    QVX::WritePngFile("gl_widget_outlines.png", kSize, kSize, pixels.data());
}

}  // namespace
}  // namespace widget_test
