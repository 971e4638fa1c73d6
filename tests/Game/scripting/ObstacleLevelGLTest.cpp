// The broken road (sample level 3) as it starts, drawn by the real renderer on an offscreen
// OpenGL context from the game's own data: the first frame of its field against the reference
// picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GLDrawing.h"
#include "core/Random.h"
#include "ReferencePicture.h"
#include "SampleLevelTest.h"
#include "core/ImageCodec.h"

using scripted_level::ErrorLines;
using widget_test::CBaseWidget;
using widget_test::Probe;

namespace {

// The 1024 x 768 canvas on half as many pixels each way.
constexpr int kW = 512, kH = 384;
constexpr float kScale = 0.5f;
const char* const kFrameFile = "gl_level_3.png";

// The context first of all, so that it goes last: the level's textures give their GL objects
// back while it is still there.
struct GLContextHolder {
    GLDrawing<> gl;
};

class ObstacleLevelGLTest : public GLContextHolder, public scripted_level::SampleLevelTest {
protected:
    void SetUp() override {
        if (!gl.OpenContext(kW, kH)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender(kScale));
        SampleLevelTest::SetUp();
        started = true;
        services.render = &gl.render;
        // A scene made now finds the strings and fonts for its start overlay.
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        // The random source as a fresh run starts it: the scene's cover has taken a fact from it.
        QVX::SeedRand15(1);
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty()) {
            QVX::WritePngFile(kFrameFile, kW, kH, pixels.data());
            std::printf("frame written to %s\n", kFrameFile);
        }
        if (started) SampleLevelTest::TearDown();
    }

    bool started = false;
    std::vector<uint8_t> pixels;
};

TEST_F(ObstacleLevelGLTest, FirstFrameMatchesTheReference) {
    const std::string output = StartLevel(3);
    // A missing look would draw the placeholder and report the file.
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    // On the canvas as the scenes manager holds it; drawn is the level's own layer (its
    // background, road objects and persons), without the scene's cover, panels and start window.
    CBaseWidget* root = Probe::Create("root");
    made.push_back(root);
    root->SetSizeF(1024, 768, 0);
    root->AddChild(scene);
    gl.Draw(scene->GetSceneContainer());
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/levels/level_3_first_frame.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
