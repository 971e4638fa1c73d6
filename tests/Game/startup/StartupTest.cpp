// The program's start on the sample game, headless on a fake clock: the splash, the preloader and
// its loader thread (real, with its real pauses) up to the next scene, while frames are drawn.
// Also the loader's stop at a quit and its shared progress. Built with ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "frontend/LoaderThread.h"
#include "frontend/ProgramEntry.h"
#include "frontend/ScenePreloader.h"
#include "frontend/SceneSplash.h"
#include "frontend/SetupPlayers.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/PauseWindow.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/TextWidget.h"

using QVX::stratum::managers::CScenesManager;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Waits on the real clock for the loader: a hang guard, not a speed goal.
constexpr auto kGuard = std::chrono::seconds(60);

template <class Condition>
bool WaitFor(Condition done) {
    const auto until = std::chrono::steady_clock::now() + kGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The program's own set-up, as the replay harness makes it, with the configured start chain.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        app = std::make_unique<QVX::CGameApplication>();
        QVX::g_pApplication = app.get();
        app->SetFullscreenSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
        app->SetBaseSize(QVX::Vector(1024.0f, 768.0f, 0.0f));
        app->SetWindowedSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
        ASSERT_TRUE(app->InitEngine());
        app->InitCallback = OnApplicationInit;
        app->SetUpdateCallback(OnApplicationUpdate);
        app->SetDrawCallback(OnApplicationDraw);
        app->SetAfterDrawCallback(OnApplicationAfterDraw);
        app->SetBeforeShutdownCallback([] { CLoaderThread::StopAndJoin(); });
        app->GetConfigStore().SetBool("cheats", false);
        SetupPlayers(app->GetPlayers(), 8);
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        fake = clock.get();
        app->SetTimer(std::move(clock));
        app->GetTimer().Init();
        app->GetRequestedSize() = app->GetWindowedSize();
        app->GetScreen().SetViewport(app->GetWindowedSize(), app->GetBaseSize(), app->GetRequestedSize());
        device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
        app->GetRender().Create(device, QVX::SRenderViewport{1366.0f, 768.0f, 1.0f, 1.0f, 768.0f});
    }
    void TearDown() override {
        // The scene's resources go back to this application's cache before it ends.
        if (CScenesManager* scenes = CScenesManager::GetExisting()) scenes->SetScene(nullptr);
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        app.reset();
        QVX::g_pApplication = nullptr;
    }

    void Turn() {
        fake->Advance(16.0);
        app->UpdateFrame();
        app->DrawFrame();
    }

    TempDir saves;
    ScopedEnv data{"XDG_DATA_HOME", saves.Path().c_str()};
    ScopedEnv state{"XDG_STATE_HOME", saves.Path().c_str()};
    std::unique_ptr<QVX::CGameApplication> app;
    QVX::CFakeTimeManager* fake = nullptr;
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
};

TEST_F(StartupTest, TheChainRunsSplashPreloaderAndTheLoaderMakesWhatIsMissingOnce) {
    // The sample's chain; the title is a probe until the game has one.
    ASSERT_TRUE([&] {
        std::string start;
        app->GetConfigStore().GetString("start_scene", start);
        return start == CSceneSplash::kSceneName;
    }());
    app->LoadEngine();
    CScenesManager& scenes = CScenesManager::GetInstance();
    // Made before the preloader runs: the loader must keep it.
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    int titles = 0;
    if (!scenes.HasScene(CScenePreloader::kFallbackScene))
        scenes.RegisterScene(CScenePreloader::kFallbackScene, [&] {
            ++titles;
            return CBaseWidget::Create();
        });
    ASSERT_NE(dynamic_cast<CSceneSplash*>(scenes.GetScene()), nullptr);
    // The engine no longer loads the sounds: the loader thread does.
    EXPECT_EQ(app->GetSound().GetSound("button_click"), nullptr);

    // Past the splash on the fake clock.
    for (int i = 0; i < 2000 && dynamic_cast<CSceneSplash*>(scenes.GetScene()); ++i) Turn();
    auto* preloader = dynamic_cast<CScenePreloader*>(scenes.GetScene());
    ASSERT_NE(preloader, nullptr);

    // Frames on while the thread loads; the percentage only grows and stops at 100.
    int last = -1;
    std::vector<std::string> texts;
    const bool ended = WaitFor([&] {
        if (scenes.GetScene() == preloader && preloader->GetPercentText()) {
            const std::string text = QVX::Utf16ToUtf8(preloader->GetPercentText()->GetText());
            if (texts.empty() || texts.back() != text) texts.push_back(text);
            const int value = std::atoi(text.c_str());
            EXPECT_GE(value, last) << text;
            EXPECT_LE(value, 100) << text;
            last = value;
        }
        Turn();
        return scenes.GetScene() != preloader;
    });
    ASSERT_TRUE(ended) << "the preloader did not end";
    EXPECT_FALSE(CLoaderThread::IsRunning());
    EXPECT_EQ(texts.back(), "100%");
    EXPECT_GT(texts.size(), 2u) << "the percentage did not move";
    EXPECT_EQ(scenes.GetScene() != nullptr, true);
    if (titles) {
        EXPECT_EQ(titles, 1);
    }

    EXPECT_EQ(CConfirmWindow::GetShared(), dialog);
    EXPECT_NE(app->GetSound().GetSound("button_click"), nullptr);
    for (int i = 0; i < 10; ++i) Turn();
}

TEST_F(StartupTest, AQuitDuringTheLoadStopsTheLoaderBetweenStepsAndJoinsIt) {
    std::atomic<int> ran{0};
    std::vector<SLoaderStep> steps;
    for (float p : {0.3f, 0.6f, 0.9f}) steps.push_back(SLoaderStep{"step", p, true, [&ran] { ++ran; }, nullptr});
    // A pause far longer than any test: only the stop can end it.
    std::shared_ptr<SLoadProgress> progress =
        CLoaderThread::Start(steps, CLoaderThread::SPauses{std::chrono::milliseconds(0), std::chrono::hours(1)});
    ASSERT_TRUE(WaitFor([&] { return ran.load() == 1; }));
    EXPECT_TRUE(CLoaderThread::IsRunning());
    app->QuitApplication();
    // The application's end runs the hook that stops and joins.
    app.reset();
    EXPECT_FALSE(CLoaderThread::IsRunning());
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(progress->target.load(), 0.3f);
}

// The loader writes only its progress cell: a scene gone in the middle of a load is left alone.
TEST_F(StartupTest, APreloaderLeftDuringTheLoadIsNotWrittenAfterItIsFreed) {
    CScenesManager& scenes = CScenesManager::GetInstance();
    scenes.SetSystemCursorOutput(nullptr);
    scenes.Init();
    std::vector<SLoaderStep> steps;
    steps.push_back(SLoaderStep{"first", 0.4f, true, [] {}, nullptr});
    steps.push_back(SLoaderStep{"pause window", 0.8f, true, [] { CPauseWindow::GetShared(); }, nullptr});
    std::shared_ptr<SLoadProgress> progress;
    CScenePreloader::SetLoaderStart([&] {
        progress = CLoaderThread::Start(steps, CLoaderThread::SPauses{std::chrono::milliseconds(0),
                                                                      std::chrono::milliseconds(500)});
        return progress;
    });
    scenes.SetScene(CScenePreloader::Create());
    ASSERT_TRUE(WaitFor([&] { return progress->target.load() == 0.4f; }));
    // Updates only: another test of this program may have left a tree its own resources drew.
    scenes.Update(0.016f);
    // Gone and freed in the loader's pause; it goes on writing its progress after.
    scenes.SetScene(CBaseWidget::Create());
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    ASSERT_TRUE(WaitFor([&] { return !CLoaderThread::IsRunning(); }));
    EXPECT_EQ(progress->target.load(), 1.0f);
    CScenePreloader::SetLoaderStart(nullptr);
    for (int i = 0; i < 5; ++i) scenes.Update(0.016f);
}

}  // namespace
