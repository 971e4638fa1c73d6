#pragma once
// The profile windows over a plain scene, headless: the program's scenes manager, the sample
// game's layouts, strings and fonts, and eight profile slots saved under a temporary data home.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "GLDrawing.h"
#include "RecordingSounds.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WindowTestServices.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FakeTimeManager.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/PlayersManager.h"
#include "core/RenderState.h"
#include "frontend/AddPlayerWindow.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SetupPlayers.h"
#include "gameplay/ConfirmWindow.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

class ProfileWindowsTest : public ::testing::Test {
protected:
    static constexpr const char* kCompany = "MorvaneTest";
    static constexpr const char* kProduct = "Profiles";

    // Files, textures, fonts and strings for the whole run: the shared windows (the dialog, the
    // add-player window) outlive a test and keep what they drew with.
    struct SEnvironment {
        SEnvironment() {
            if (!LoadSampleStrings(strings)) ADD_FAILURE() << "the sample string table does not load";
            gl.textures.LoadAtlases(gl.fs, gl.cache, "atlases");
            fonts.Init(&gl.cache);
            fonts.LoadFonts("xml/fonts.xml");
            UseRecordingRender(device, render);
        }
        GLDrawing<> gl;
        std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
        QVX::CRender render;
        QVX::CEditionMap editions;
        QVX::CLocalization strings;
        QVX::CFontManager fonts;
    };
    static SEnvironment& Environment() {
        static SEnvironment* environment = new SEnvironment();
        return *environment;
    }

    void SetUp() override {
        Environment().gl.Fill(services);
        InstallWindowServices(services, render, editions, fonts, strings, sounds, app, canvas);
        SetupSlots(8);

        // A manager of the test's own: the program's one stays untouched for the tests after.
        manager = std::make_unique<QVX::stratum::managers::CScenesManager>();
        manager->SetSystemCursorOutput([this](bool hidden) { systemCursorHidden = hidden ? 1 : 0; });
        manager->Init();
        scenes = manager.get();
        scene = QVX::stratum::ui::CBaseWidget::Create();
        scene->SetSizeF(1024, 768, 0);
        scene->SetCatchTouch(true);
        scenes->SetScene(scene);
    }
    void TearDown() override {
        // Closed first, so their callbacks have run.
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        for (int i = 0; i < 4 && dialog->IsBusy(); ++i) {
            if (dialog->IsShown()) dialog->Hide();
            Run(0.4f);
        }
        if (CAddPlayerWindow::GetShared()->IsShown()) {
            CAddPlayerWindow::GetShared()->Hide();
            Run(0.4f);
        }
        // A test may draw them from a cache of its own: they go while it lives.
        CConfirmWindow::ReleaseShared();
        CAddPlayerWindow::ReleaseShared();
        scenes->SetScene(nullptr);
        Run(0.1f);
        manager.reset();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        Environment().gl.cache.ReleaseUnused();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }

    // Fresh slots, none created, saving under the temporary data home.
    void SetupSlots(int count) {
        SetupPlayers(app.GetPlayers(), count);
        app.GetPlayers().SetSaveFolder(kCompany, kProduct, "");
    }
    // A profile made straight in the manager (the window's add is tested through its button).
    CRunnerPlayer* Make(const std::u16string& name) {
        EXPECT_TRUE(Players().AddPlayer(name));
        return Profile(Players().GetCurrentIndex());
    }
    QVX::CPlayersManager& Players() { return app.GetPlayers(); }
    CRunnerPlayer* Profile(int slot) { return dynamic_cast<CRunnerPlayer*>(Players().GetPlayer(slot)); }
    CRunnerPlayer* Current() { return dynamic_cast<CRunnerPlayer*>(Players().GetCurrentPlayer()); }

    void Frame(float dt = 0.02f) {
        scenes->Update(dt);
        QVX::CRenderState state(&render);
        scenes->Draw(state);
        scenes->AfterDraw();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) Frame();
    }
    // A press and release at the widget's middle, through the manager as the pointer comes;
    // then the animations it started play out.
    void Click(QVX::stratum::ui::CBaseWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->UpdateBounds();
        QVX::Vector c;
        for (const QVX::Vector& corner : widget->GetCorners()) c = c + corner;
        const QVX::Vector at(c.x / 4.0f, c.y / 4.0f, 0.0f);
        scenes->OnMouseMove(at);
        scenes->OnMouseDown(at, 0);
        scenes->OnMouseUp(at, 0);
        Run(0.4f);
    }
    void Escape() {
        scenes->OnKeyUp(QVX::stratum::ui::CWindowWidget::kEscapeKey);
        Run(0.4f);
    }
    std::u16string Text(const std::string& id) { return strings.GetText(id); }
    // A button shows its disabled face (it still takes clicks, to report them as such).
    static bool Disabled(QVX::stratum::ui::CBaseWidget* widget) {
        auto* button = dynamic_cast<QVX::stratum::ui::CButtonWidget*>(widget);
        return button && button->GetCurrentImage() && button->GetCurrentImage() == button->GetDisabledImage();
    }
    // The shared dialog's title while it is on screen, else empty.
    std::u16string DialogTitle() {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        if (!dialog->IsShown()) return u"";
        auto* title = dynamic_cast<QVX::stratum::ui::CTextWidget*>(dialog->GetChildByTag(CConfirmWindow::kTitleTag, true));
        return title ? title->GetText() : u"";
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    QVX::CRender& render = Environment().render;
    QVX::CEditionMap& editions = Environment().editions;
    QVX::CLocalization& strings = Environment().strings;
    QVX::CFontManager& fonts = Environment().fonts;
    RecordingSounds sounds;
    QVX::Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    std::unique_ptr<QVX::stratum::managers::CScenesManager> manager;
    QVX::stratum::managers::CScenesManager* scenes = nullptr;
    QVX::stratum::ui::CBaseWidget* scene = nullptr;
    // -1 until the system cursor was set, then 1 hidden, 0 the arrow.
    int systemCursorHidden = -1;
};
