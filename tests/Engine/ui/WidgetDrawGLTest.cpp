#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "WidgetTestSupport.h"
#include "core/ImageCodec.h"
#include "core/Mesh.h"
#include "core/Render.h"
#include "platform/GLRenderDevice.h"

namespace widget_test {
namespace {

constexpr int kSize = 240;

// Records each outline and draws it through a real renderer.
struct GLServices : RecordingServices {
    QVX::CRender* render = nullptr;
    void DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) override {
        RecordingServices::DrawLine(width, x1, y1, x2, y2, color);
        render->DrawLine(width, x1, y1, x2, y2, Color(color));
    }
};

class WidgetDrawGL : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        context = std::make_unique<GLTestContext>(kSize, kSize);
        if (!context->IsReady()) GTEST_SKIP() << "no OpenGL 3.3 context: " << context->GetError();
        device = std::make_shared<QVX::platform::CGLRenderDevice>();
        ASSERT_TRUE(render.Create(device, QVX::SRenderViewport{kSize, kSize, 1, 1, kSize}));
        gl.render = &render;
        QVX::stratum::ui::IWidgetServices::Set(&gl);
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

    std::unique_ptr<GLTestContext> context;
    std::shared_ptr<QVX::platform::CGLRenderDevice> device;
    QVX::CRender render;
    GLServices gl;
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

    render.BeginFrame();
    CRenderState state;
    root->DrawTree(state);
    render.EndFrame();
    ASSERT_TRUE(device->ReadPixels(kSize, kSize, pixels));

    ASSERT_EQ(services.lines.size(), 0u);
    ASSERT_EQ(gl.lines.size(), 20u);
    // Every outline is drawn where the tree placed it: bright along the middle of each edge.
    for (const auto& line : gl.lines) {
        const float mx = (line.x1 + line.x2) / 2, my = (line.y1 + line.y2) / 2;
        EXPECT_GT(Brightness(mx, my), 120) << "edge through (" << mx << ", " << my << ")";
    }
    // The kids sit inside the panel's corners, so the panel's middle stays dark.
    EXPECT_LT(Brightness(10, -5), 20);
    // Each kid's first corner is the panel's corner it is anchored to.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(gl.lines[4 + 4 * i + i].x1, gl.lines[i].x1, 0.05f);
        EXPECT_NEAR(gl.lines[4 + 4 * i + i].y1, gl.lines[i].y1, 0.05f);
    }
    QVX::WritePngFile("gl_widget_outlines.png", kSize, kSize, pixels.data());
}

}  // namespace
}  // namespace widget_test
