// The sample scene from the sample game's data, drawn through the scenes manager on an
// offscreen OpenGL context: the window a button opens darkens and freezes the scene, and
// Escape gives it back; two other buttons open the animation and video scenes, whose back buttons return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GLDrawing.h"
#include "RecordingSounds.h"
#include "core/BasePlayer.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FakeTimeManager.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/RenderState.h"
#include "frontend/AnimationScene.h"
#include "frontend/ProgramEntry.h"
#include "frontend/SampleScene.h"
#include "helpers/WindowWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/TheoraVideoManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextButtonWidget.h"

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Half the canvas in each direction: 1366 x 768 on 683 x 384 pixels.
constexpr int kW = 683, kH = 384;
constexpr float kScale = 0.5f;

// A square of canvas, and what a frame shows there.
struct SRegion {
    float x, y, half;
};

class SampleSceneGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.OpenContext(kW, kH)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender(kScale));
        // As the program does at start: the animation screen names the engine's own types.
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        strings.SetLanguage("en");
        gl.textures.LoadAtlases(gl.fs, gl.cache, "atlases");
        fonts.Init(&gl.cache);
        fonts.LoadFonts("xml/fonts.xml");
        gl.Fill(services);
        services.editions = &editions;
        services.fonts = &fonts;
        services.strings = &strings;
        services.sounds = &sounds;
        services.input = &app.GetInput();
        services.canvasSize = &canvas;
        services.videos = &videos;
        QVX::SEngineServices::Install(&services);

        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        app.SetTimer(std::move(clock));
        // The system cursor: the picture is the scene's alone.
        app.GetPlayers().SetPlayers({}, std::make_unique<QVX::CBasePlayer>());
        app.GetScreen().SetViewport(Vector(1366, 768, 0), Vector(1024, 768, 0), canvas);
        QVX::g_pApplication = &app;

        scenes = std::make_unique<CScenesManager>();
        scenes->SetSystemCursorOutput(nullptr);
        scenes->Init();
        RegisterScenes(*scenes);
        scenes->ChangeScene(CSampleScene::kSceneName);
        scene = dynamic_cast<CSampleScene*>(scenes->GetScene());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->GetSpinner(), nullptr);
        ASSERT_NE(scene->GetWindow(), nullptr);
        Frame();
    }
    void TearDown() override {
        scenes.reset();
        CWidgetRegistry::GetInstance().Flush();
        CWidgetRegistry::GetInstance().SetFlushCallback(nullptr);
        gl.cache.ReleaseUnused();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }

    void Frame(float dt = 0.02f) {
        scenes->Update(dt);
        QVX::CRenderState state(&gl.render);
        gl.render.BeginFrame();
        scenes->Draw(state);
        gl.render.EndFrame();
        scenes->AfterDraw();
        CWidgetRegistry::GetInstance().Flush();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) Frame();
    }
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(gl.ReadPixels(rgba));
        return rgba;
    }
    // The sum of every channel but alpha over the region's pixels.
    static double Brightness(const std::vector<uint8_t>& rgba, const SRegion& r) {
        double sum = 0.0;
        ForEach(r, [&](size_t at) { sum += rgba[at] + rgba[at + 1] + rgba[at + 2]; });
        return sum;
    }
    // Pixels of the region that differ between two frames.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const SRegion& r) {
        int n = 0;
        ForEach(r, [&](size_t at) {
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[at + c]) - int(b[at + c])) > 2) {
                    ++n;
                    return;
                }
        });
        return n;
    }
    template <class F>
    static void ForEach(const SRegion& r, F&& f) {
        const int x0 = int(kW / 2 + (r.x - r.half) * kScale), x1 = int(kW / 2 + (r.x + r.half) * kScale);
        const int y0 = int(kH / 2 + (r.y - r.half) * kScale), y1 = int(kH / 2 + (r.y + r.half) * kScale);
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) f((size_t(y) * kW + size_t(x)) * 4);
    }
    // Around the widget's centre on the canvas.
    static SRegion Around(CBaseWidget* widget, float half) {
        widget->UpdateBounds();
        Vector c;
        for (const Vector& corner : widget->GetCorners()) c = c + corner;
        return SRegion{c.x / 4.0f, c.y / 4.0f, half};
    }
    void Click(CBaseWidget* widget) {
        const SRegion at = Around(widget, 0.0f);
        scenes->OnMouseMove(Vector(at.x, at.y, 0));
        scenes->OnMouseDown(Vector(at.x, at.y, 0), 0);
        scenes->OnMouseUp(Vector(at.x, at.y, 0), 0);
    }

    GLDrawing<> gl;
    QVX::platform::TheoraVideoManager videos;
    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingSounds sounds;
    Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    std::unique_ptr<CScenesManager> scenes;
    CSampleScene* scene = nullptr;
};

TEST_F(SampleSceneGLTest, TheWindowDarkensAndFreezesTheSceneUntilEscape) {
    // The upper left corner is background only, away from the window and the spinner.
    const SRegion corner{-620.0f, -330.0f, 30.0f};
    const SRegion spinner = Around(scene->GetSpinner(), 24.0f);
    const std::vector<uint8_t> before = Pixels();
    Frame();
    EXPECT_GT(Changed(before, Pixels(), spinner), 20) << "the spinner turns";

    auto* open = dynamic_cast<QVX::stratum::ui::CButtonWidget*>(
        scene->GetChildByName(CSampleScene::kOpenButtonName, true));
    ASSERT_NE(open, nullptr);
    Click(open);
    Run(0.4f);
    EXPECT_TRUE(scene->GetWindow()->IsShown());
    const std::vector<uint8_t> shown = Pixels();
    // The band is black at half the window's full alpha: half of every colour is left.
    const double ratio = Brightness(shown, corner) / Brightness(before, corner);
    EXPECT_NEAR(ratio, 0.5, 0.03);
    Run(0.2f);
    EXPECT_EQ(Changed(shown, Pixels(), spinner), 0) << "the modal window freezes the spinner";
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"button_click", "open_window"}));

    scenes->OnKeyUp(QVX::stratum::ui::CWindowWidget::kEscapeKey);
    Run(0.4f);
    EXPECT_FALSE(scene->GetWindow()->IsShown());
    const std::vector<uint8_t> closed = Pixels();
    EXPECT_NEAR(Brightness(closed, corner) / Brightness(before, corner), 1.0, 0.01);
    Frame();
    EXPECT_GT(Changed(closed, Pixels(), spinner), 20) << "the spinner turns again";
}

// Each button opens its scene on the frame with the back button; its screen plays, and back returns.
TEST_F(SampleSceneGLTest, TheAnimationsAndVideosButtonsOpenTheirScenesAndBackReturns) {
    struct SCase {
        const char* button;
        std::vector<std::string> children;
    };
    const SCase cases[] = {
        {CSampleScene::kAnimationsButtonName, {"wave", "spinner", "sparkles", "smoke"}},
        {CSampleScene::kVideosButtonName, {"sample_video", "alpha_video"}},
    };
    CSampleScene* sample = scene;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.button);
        CBaseWidget* open = sample->GetChildByName(c.button, true);
        ASSERT_NE(dynamic_cast<QVX::stratum::ui::CTextButtonWidget*>(open), nullptr);
        Click(open);
        Frame();
        auto* opened = dynamic_cast<CAnimationScene*>(scenes->GetScene());
        ASSERT_NE(opened, nullptr);
        CBaseWidget* stage = opened->GetStage();
        ASSERT_NE(stage, nullptr);
        for (const std::string& name : c.children) EXPECT_NE(stage->GetChildByName(name, false), nullptr) << name;

        // The stage plays: the screen's middle changes from frame to frame.
        const SRegion middle = Around(stage, 150.0f);
        Run(0.2f);
        const std::vector<uint8_t> before = Pixels();
        Run(0.3f);
        EXPECT_GT(Changed(before, Pixels(), middle), 200);

        CBaseWidget* back = opened->GetChildByName(CAnimationScene::kBackButtonName, true);
        ASSERT_NE(back, nullptr);
        Click(back);
        Frame();
        sample = dynamic_cast<CSampleScene*>(scenes->GetScene());
        ASSERT_NE(sample, nullptr);
        EXPECT_NE(sample->GetSpinner(), nullptr);
    }
}

}  // namespace
