// An additive burst drawn by the real renderer, against the reference picture in the tests' data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "GLDrawing.h"
#include "ReferencePicture.h"
#include "TempDir.h"
#include "core/ImageCodec.h"
#include "core/Random.h"
#include "particles/EmmiterWidget.h"

namespace {

using QVX::stratum::particles::CEmmiterWidget;
using namespace widget_test;

// Draws a burst of additive particles through real OpenGL and checks the pixels read back. The
// fixture opens the context, writes a soft dot texture and the emitter file into a temporary
// folder, fills the services and seeds the random source. The tests then load an emitter under a
// root widget and call Shoot, and DrawFrame renders the tree into the shared `pixels` buffer. One
// test compares that buffer with a stored picture, the other measures how overlapping particles
// add up, and TearDown writes it out after a failure.
constexpr int kSize = 160;
const char* const kFrameFile = "gl_additive_burst.png";

// Twelve warm dots on a ring, overlapping near the middle; white at the centre of each.
const char* const kBurst =
    "<emitter texture='images/dot.png' count='24'>"
    "<velocity velocity='0' max_velocity='0'/><angle angle='0' max_angle='360'/>"
    "<size sizex='40' sizey='40' sizez='40' maxsizex='48' maxsizey='48' maxsizez='48'/>"
    "<color><start r='255' g='140' b='40' a='200'/><mid r='255' g='140' b='40' a='200'/>"
    "<end r='255' g='140' b='40' a='200'/></color>"
    "<life_time time='10' max_time='10'/><angular_velocity velocity='0' max_velocity='0'/>"
    "<speed speed='0' max_speed='0'/><emission_rate rate='0'/><additive additive='true'/>"
    "<zone type='circle' p1='10' p2='45'/></emitter>";

class EmitterDrawGL : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        if (!gl.OpenContext(kSize, kSize)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender());
        // A soft white dot: alpha falls off to the rim.
        std::vector<uint8_t> rgba;
        // Alpha is 255 * (1 - r)², with r the distance from the centre over 8. Pixel (8, 8) has dx
        // = dy = 0.5, so r is about 0.088 and alpha 212.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float dx = x + 0.5f - 8, dy = y + 0.5f - 8, r = std::sqrt(dx * dx + dy * dy) / 8;
                rgba.insert(rgba.end(), {255, 255, 255, uint8_t(r >= 1 ? 0 : std::lround(255 * (1 - r) * (1 - r)))});
            }
        dir.Write("images/dot.png", "");
        ASSERT_TRUE(QVX::WritePngFile((dir.Path() / "images/dot.png").string(), 16, 16, rgba.data()));
        dir.Write("xml/effects/burst.xml", kBurst);
        gl.Fill(services);
        // The reference picture depends on this seed: the burst's angles, radii and sizes are
        // random draws.
        QVX::SeedRand15(2024);
    }
    void TearDown() override {
        // `pixels` is still empty when setup skips or fails before a frame is read, so there is
        // nothing to write then.
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile(kFrameFile, kSize, kSize, pixels.data());
            std::printf("frame written to %s\n", kFrameFile);
        }
        WidgetTest::TearDown();
    }
    void DrawFrame(CBaseWidget* root) {
        gl.Draw(root);
        ASSERT_TRUE(gl.ReadPixels(pixels));
    }
    // Counts from the middle of the frame: Pixel(0, 0) is row 80, column 80, byte (80 * 160 + 80)
    // * 4 = 51520. Both offsets must stay within -80 to 79.
    const uint8_t* Pixel(int x, int y) const { return &pixels[(size_t(kSize / 2 + y) * kSize + kSize / 2 + x) * 4]; }

    TempDir dir;
    GLDrawing<> gl{dir.Path().string()};
    std::vector<uint8_t> pixels;
};

TEST_F(EmitterDrawGL, AdditiveBurstMatchesTheReference) {
    CBaseWidget* root = Make("root");
    CEmmiterWidget* emitter = CEmmiterWidget::Create();
    made.push_back(emitter);
    root->AddChild(emitter);
    emitter->SetPositionF(0, 0, 0);
    emitter->LoadFromFile("xml/effects/burst.xml");
    emitter->Shoot(12);
    ASSERT_EQ(emitter->GetLiveCount(), 12);
    DrawFrame(root);

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/particles/additive_burst.png", kSize, kSize);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kSize) * kSize / 1000, kFrameFile));
}

TEST_F(EmitterDrawGL, CoincidentAdditiveParticlesAddUp) {
    // 37 is the exact length of the zone element, so a change to its text in kBurst must change
    // this number too. Without a zone the particles share one spot.
    dir.Write("xml/effects/point.xml", std::string(kBurst).replace(std::string(kBurst).find("<zone"), 37, ""));
    CBaseWidget* root = Make("root");
    CEmmiterWidget* emitter = CEmmiterWidget::Create();
    made.push_back(emitter);
    root->AddChild(emitter);
    emitter->LoadFromFile("xml/effects/point.xml");
    // Red is only 64 at full alpha, so three layers reach at most 192 and the sum is not cut off
    // at 255.
    emitter->SetColors(QVX::Color(0xFF402010u), QVX::Color(0xFF402010u), QVX::Color(0xFF402010u));
    emitter->Shoot(1);
    DrawFrame(root);
    const int one = Pixel(0, 0)[0];
    emitter->ClearParticles();
    emitter->Shoot(3);
    ASSERT_EQ(emitter->GetLiveCount(), 3);
    DrawFrame(root);
    const int three = Pixel(0, 0)[0];
    // Guards the next check, which a black frame would pass with 0 = 3 * 0.
    EXPECT_GT(one, 40);
    EXPECT_NEAR(three, 3 * one, 6);
}

}  // namespace
