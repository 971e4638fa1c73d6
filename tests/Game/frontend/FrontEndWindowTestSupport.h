#pragma once
// The front end's windows on the sample game's layouts, headless: the program's scenes manager,
// a real players manager of game profiles saving into a folder of the test's own, a recording
// sound service and the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "RecordingSounds.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WindowTestServices.h"
#include "WidgetPointer.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FakeTimeManager.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/PlayersManager.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "frontend/CollectionWindow.h"
#include "frontend/CreditsWindow.h"
#include "frontend/FrontEndInstall.h"
#include "frontend/OptionsWindow.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SetupPlayers.h"
#include "frontend/StickerWindow.h"
#include "frontend/TrophyWindow.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/TextWidget.h"

namespace front_end_test {

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CTextWidget;

constexpr float kFrame = 0.02f;

// One cache for the whole run: the shared dialog and the manager's cursor outlive a test.
struct SRunFiles {
    QVX::CTextureManager textures;
    QVX::CFileSystem files {nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CResourceManager cache {files, &textures};
    static SRunFiles& Get() {
        static SRunFiles* run = new SRunFiles();
        return *run;
    }
};

class FrontEndWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SRunFiles& run = SRunFiles::Get();
        ASSERT_TRUE(LoadSampleStrings(strings));
        fonts.Init(&run.cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.cache = &run.cache;
        services.files = &run.files;
        services.textures = &run.textures;
        UseRecordingRender(device, render);
        InstallWindowServices(services, render, editions, fonts, strings, sounds, app, canvas);
        app.GetConfigStore().SetBool("lux", true);
        SetupPlayers(app.GetPlayers(), 2);
        app.GetPlayers().SetSaveFolder("Zenthra", "MorvaneTest", "");
        ASSERT_TRUE(app.GetPlayers().AddPlayer(u"Runner"));
        profile = dynamic_cast<CRunnerPlayer*>(app.GetPlayers().GetCurrentPlayer());
        ASSERT_NE(profile, nullptr);

        CScenesManager& manager = CScenesManager::GetInstance();
        manager.SetSystemCursorOutput([this](bool hidden) { systemCursor.push_back(hidden ? "hidden" : "arrow"); });
        manager.Init();
        scenes = &manager;
    }
    void TearDown() override {
        COptionsWindow::ReleaseShared();
        CCreditsWindow::ReleaseShared();
        CTrophyWindow::ReleaseShared();
        CStickerWindow::ReleaseShared();
        CCollectionWindow::ReleaseShared();
        CRunnerPlayer::SetTrophyDisplay(nullptr);
        CRunnerPlayer::SetFindNotices(nullptr, nullptr);
        SFrontEndWindows::Clear();
        scenes->SetScene(nullptr);
        Run(0.1f);
        // The program's manager and the shared dialog outlive the test: the next one finds
        // neither this test's scenes and cursor output nor a dialog it left busy.
        for (const std::string& name : testScenes) scenes->RegisterScene(name, nullptr);
        scenes->SetSystemCursorOutput(nullptr);
        CConfirmWindow::ReleaseShared();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }

    // A scene on the program's manager for this test only.
    void RegisterTestScene(const std::string& name, CScenesManager::SceneCreator creator) {
        testScenes.push_back(name);
        scenes->RegisterScene(name, std::move(creator));
    }

    void Frame(float dt = kFrame) {
        scenes->Update(dt);
        QVX::CRenderState state(&render);
        scenes->Draw(state);
        scenes->AfterDraw();
        CWidgetRegistry::GetInstance().Flush();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Frame();
    }
    static Vector Middle(CBaseWidget* widget) { return WidgetMiddle(widget); }
    // A press and release at the widget's middle, through the manager as the pointer comes.
    void Click(CBaseWidget* widget) { ClickMiddle(*scenes, widget); }
    static std::u16string TextOf(CBaseWidget* window, int tag) {
        auto* text = dynamic_cast<CTextWidget*>(window->GetChildByTag(tag, true));
        return text ? text->GetText() : u"<no text>";
    }
    int Played(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds.played) n += s == name;
        return n;
    }

    TempDir dir;
    ScopedEnv dataHome {"XDG_DATA_HOME", dir.Path().string()};
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
    QVX::CRender render;
    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingSounds sounds;
    Vector canvas {1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    CScenesManager* scenes = nullptr;
    CRunnerPlayer* profile = nullptr;
    std::vector<std::string> systemCursor;
    std::vector<std::string> testScenes;
};

}  // namespace front_end_test
