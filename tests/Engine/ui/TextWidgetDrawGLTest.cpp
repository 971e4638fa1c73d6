/*
 * Draws a wrapped, centred paragraph with real fonts through an OpenGL device and compares the
 * frame with a stored picture. The fixture sets up the context, the renderer, the resource cache
 * and the fonts in that order, and the test is skipped where no context can be made. After the
 * comparison the test also counts red, white and stray pixels, which checks colour and placement
 * independently of the reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "ReferencePicture.h"
#include "WidgetTestSupport.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/ImageCodec.h"
#include "core/Localization.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "platform/GLRenderDevice.h"
#include "ui/TextWidget.h"

namespace widget_test {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;
const std::string kReference = std::string(MORVANE_TEST_DATA) + "/text/wrapped_paragraph.png";
const char* const kFrameFile = "gl_text_paragraph.png";

// The sample game's baked fonts, read from Resources/ and drawn by a real renderer.
class TextDrawGL : public WidgetTest {
protected:
    // Skipping inside SetUp leaves the test body out but still runs TearDown. The device is
    // created only after the context is ready, and the fonts get the cache before they are loaded.
    void SetUp() override {
        WidgetTest::SetUp();
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        if (!context->IsReady()) GTEST_SKIP() << "no OpenGL 3.3 context: " << context->GetError();
        device = std::make_shared<QVX::platform::CGLRenderDevice>();
        ASSERT_TRUE(glRender.Create(device, QVX::SRenderViewport{kWidth, kHeight, 1, 1, kHeight}));
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        services.render = &glRender;
        fonts.Init(&cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.fonts = &fonts;
        strings.SetLanguage("en");
        services.strings = &strings;
    }
    void TearDown() override {
        // The pixels stay empty if the test is skipped or fails before the frame is read, and then
        // there is nothing to write.
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile(kFrameFile, kWidth, kHeight, pixels.data());
            std::printf("frame written to %s\n", kFrameFile);
        }
        WidgetTest::TearDown();
    }

    // Members are destroyed in reverse order, so the context declared first outlives the device,
    // the renderer and the textures. For the same reason fs and textures stand before the cache
    // that is built on them.
    std::unique_ptr<GLTestContext> context;
    std::shared_ptr<QVX::platform::CGLRenderDevice> device;
    QVX::CRender glRender;
    QVX::CFileSystem fs{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{fs, &textures};
    QVX::CFontManager fonts;
    QVX::CLocalization strings;
    std::vector<uint8_t> pixels;
};

TEST_F(TextDrawGL, WrappedCentredParagraphWithAColouredWordAndAHiddenSpanMatchesTheReference) {
    const QVX::CFont* font = fonts.GetFont("dejavu_sans_20");
    ASSERT_NE(font, nullptr) << "the baked fonts are made by the build (Resources/fonts)";
    ASSERT_FALSE(font->GetGlyphs().empty());

    CBaseWidget* root = Make("root");
    auto* text = QVX::stratum::ui::CTextWidget::Create();
    made.push_back(text);
    root->AddChild(text);
    // Width and hot spot are set before SetFont, so the layout it makes already wraps at 200 and
    // centres its lines.
    text->SetMaxWidth(200);
    text->SetHotSpot(4, Vector());
    text->SetFont(font, u"Wrapped words and a <color:FFFF3030>red</color> one^ never shown^ in centred lines");
    ASSERT_GE(text->GetLines().size(), 3u);

    glRender.BeginFrame();
    CRenderState state(&glRender);
    root->DrawTree(state);
    glRender.EndFrame();
    ASSERT_TRUE(device->ReadPixels(kWidth, kHeight, pixels));

    const ReferencePicture reference(kReference, kWidth, kHeight);
    // In update mode the new picture is written and the test ends as skipped, so the pixel counts
    // below are not checked in that run.
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << kReference;
    }
    // Drivers may round a blended edge differently; a handful of slightly different pixels is fine.
    EXPECT_TRUE(reference.Matches(pixels, 24, size_t(kWidth) * kHeight / 500, ""));

    // The coloured word is red, the rest white, and nothing lies outside the text's box.
    // Centred lines are as wide as they measure, the hidden span counted as blanks.
    const int halfWidth = int(text->GetSize().x / 2) + 1;
    int red = 0, white = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Each pixel takes four bytes, row after row: x = 10, y = 2 starts at (2 * 256 + 10) *
            // 4 = 2088.
            const uint8_t* c = &pixels[(size_t(y) * kWidth + x) * 4];
            // The tag's colour has 0x30 = 48 in green and blue, well under the limit of 90.
            // Blended edge pixels may fall into neither count.
            if (c[0] > 200 && c[1] < 90 && c[2] < 90) ++red;
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++white;
            // The box is centred on the frame. Vertically the full height is allowed on either
            // side of the centre, so this check is looser than the horizontal one.
            const bool inBox = std::abs(x - kWidth / 2) <= halfWidth && std::abs(y - kHeight / 2) <= text->GetSize().y;
            if (!inBox && c[0] + c[1] + c[2] > 60) ++outside;
        }
    EXPECT_GT(red, 20);
    // The product is taken first, so white must exceed five times red: one short word is coloured
    // and the rest is white.
    EXPECT_GT(white, 10 * red / 2);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace widget_test
