#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLTestContext.h"
#include "ImageTestSupport.h"
#include "core/ImageCodec.h"
#include "core/Mesh.h"
#include "platform/GLRenderDevice.h"
#include "ui/ListViewWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::ui::CListViewWidget;

// A 320 x 240 window showing a 240 x 240 canvas: 40 pixels of letterbox on either side.
constexpr int kWidth = 320, kHeight = 240, kCanvas = 240;

class ListViewDrawGL : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        if (!context->IsReady()) GTEST_SKIP() << "no OpenGL 3.3 context: " << context->GetError();
        glDevice = std::make_shared<QVX::platform::CGLRenderDevice>();
        ASSERT_TRUE(glRender.Create(glDevice, QVX::SRenderViewport{kWidth, kHeight, 1, 1, kCanvas}));
        services.render = &glRender;
        WriteSolidPng("images/white.png", 8, 8);
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile("gl_list_clip.png", kWidth, kHeight, pixels.data());
            std::printf("frame written to gl_list_clip.png\n");
        }
        ImageTest::TearDown();
    }
    // The frame as the application draws it: everything inside the canvas mask.
    void DrawFrame(CBaseWidget* root) {
        glRender.BeginFrame();
        glRender.BeginStencilMask();
        QVX::CMesh canvasMask;
        canvasMask.CreateQuad();
        canvasMask.DrawRect(glRender, nullptr, QVX::STransform(), Vector(kCanvas, kCanvas, 0));
        glRender.ApplyStencilMask();
        CRenderState state(&glRender);
        root->DrawTree(state);
        glRender.EndStencilMask();
        glRender.EndFrame();
        ASSERT_TRUE(glDevice->ReadPixels(kWidth, kHeight, pixels));
    }
    QVX::stratum::ui::CImageWidget* White(float w, float h) {
        auto* image = MakeImage("images/white.png");
        image->SetSizeF(w, h, 0);
        return image;
    }
    int Brightness(float x, float y) const {
        const int px = int(kWidth / 2 + x), py = int(kHeight / 2 + y);
        const uint8_t* p = &pixels[(size_t(py) * kWidth + px) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }

    std::unique_ptr<GLTestContext> context;
    std::shared_ptr<QVX::platform::CGLRenderDevice> glDevice;
    RecordingRender glRender;
    std::vector<uint8_t> pixels;
};

TEST_F(ListViewDrawGL, ItemsOutsideTheListAreNotDrawnAndTheLetterboxStaysBlackAfterIt) {
    CBaseWidget* root = Make("root");
    CListViewWidget* list = CListViewWidget::Create();
    made.push_back(list);
    list->SetSizeF(100, 100, 0);
    for (int i = 0; i < 5; ++i) list->AddItem(White(100, 50));
    root->AddChild(list);
    // Drawn after the list, across the whole window width, above the list.
    auto* band = White(kWidth, 40);
    band->SetPositionF(0, -100, 0);
    root->AddChild(band);
    DrawFrame(root);

    EXPECT_GT(Brightness(0, -40), 200);   // the first item, inside the list
    EXPECT_LT(Brightness(0, 80), 20);     // later items, below the list
    EXPECT_LT(Brightness(-45, 80), 20);
    EXPECT_GT(Brightness(0, -100), 200);  // the band inside the canvas
    EXPECT_GT(Brightness(-110, -100), 200);
    EXPECT_LT(Brightness(-150, -100), 20);  // the letterbox on both sides
    EXPECT_LT(Brightness(150, -100), 20);
}

}  // namespace
}  // namespace widget_test
