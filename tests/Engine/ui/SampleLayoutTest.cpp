// The sample screen, loaded from the sample game's resource folder: what the loader made of it,
// and (with an OpenGL context) the picture it draws against the reference kept in the tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GLDrawing.h"
#include "ReferencePicture.h"
#include "WidgetTestSupport.h"
#include "core/Localization.h"
#include "core/TextureResource.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/ImageWidget.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

constexpr int kW = 320, kH = 240;
const char* const kLayout = "xml/screens/layout_sample.xml";

class SampleLayoutTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = Vector(kW, kH, 0);
        strings.SetLanguage("en");
        gl.textures.LoadAtlases(gl.fs, gl.cache, "atlases");
        gl.Fill(services);
        services.strings = &strings;
    }
    CBaseWidget* LoadSample() {
        CBaseWidget* root = Make("root");
        root->LoadFromXML(kLayout);
        return root;
    }
    CImageWidget* Image(CBaseWidget* root, const std::string& name) {
        return dynamic_cast<CImageWidget*>(root->GetChildByName(name, true));
    }

    GLDrawing<> gl;
    QVX::CLocalization strings;
};

TEST_F(SampleLayoutTest, LoaderBuildsTheScreen) {
    CBaseWidget* root = LoadSample();
    EXPECT_EQ(root->GetName(), "layout_sample");
    // Layers: the panel (1) and the badges (4, 5) come after the layer-0 widgets.
    const std::vector<std::string> names = Names(root);
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[4], "panel");
    EXPECT_EQ(names[5], "badge_under");
    EXPECT_EQ(names[6], "badge_top");

    CImageWidget* photo = Image(root, "photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetSize(), Vector(64, 48, 0));
    CImageWidget* coin = Image(root, "panel_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsFromAtlas());
    CImageWidget* missing = Image(root, "missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetTextureResource()->texture, gl.textures.GetDefaultTexture());
    CImageWidget* panel = Image(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSize(), Vector(150, 90, 0));
    EXPECT_EQ(panel->GetScale9Container()->GetChildren().size(), 9u);
    // The template gives the texture, tag and child; the element its own name and colour.
    CImageWidget* badge = Image(root, "badge_under");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetTag(), 16);
    EXPECT_EQ(badge->GetSize(), Vector(40, 40, 0));
    EXPECT_EQ(badge->GetColor().packed, 0xFF80FF80u);
    EXPECT_NE(badge->GetChildByName("badge_coin", false), nullptr);
}

TEST_F(SampleLayoutTest, ScreenshotMatchesTheReference) {
    if (!gl.OpenContext(kW, kH)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
    ASSERT_TRUE(gl.CreateRender());

    CBaseWidget* root = LoadSample();
    gl.Draw(root);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/layout/layout_sample.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    // Per channel, a pixel may differ by a little (drivers filter and round differently); only a
    // few pixels may differ by more.
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, "layout_sample_actual.png"));
}

}  // namespace
