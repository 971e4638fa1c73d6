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
#include "ui/TextWidget.h"

class ProfileWindowsTest : public ::testing::Test {
protected:
    static constexpr const char* kCompany = "MorvaneTest";
    static constexpr const char* kProduct = "Profiles";

    void SetUp() override {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((std::string(MORVANE_SOURCE_DIR) + "/Resources/xml/strings.xml").c_str()));
        strings.SetLanguage("en");
        strings.LoadDocument(doc.document_element());
        gl.textures.LoadAtlases(gl.fs, gl.cache, "atlases");
        fonts.Init(&gl.cache);
        fonts.LoadFonts("xml/fonts.xml");
        gl.Fill(services);
        device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
        render.Create(device, QVX::SRenderViewport{});
        services.render = &render;
        services.editions = &editions;
        services.fonts = &fonts;
        services.strings = &strings;
        services.sounds = &sounds;
        services.input = &app.GetInput();
        services.canvasSize = &canvas;
        QVX::SEngineServices::Install(&services);
        app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
        app.GetScreen().SetViewport(QVX::Vector(1366, 768, 0), QVX::Vector(1024, 768, 0), canvas);
        QVX::g_pApplication = &app;
        SetupSlots(8);

        QVX::stratum::managers::CScenesManager& manager = QVX::stratum::managers::CScenesManager::GetInstance();
        manager.SetSystemCursorOutput([this](bool hidden) { systemCursorHidden = hidden ? 1 : 0; });
        manager.Init();
        scenes = &manager;
        scene = QVX::stratum::ui::CBaseWidget::Create();
        scene->SetSizeF(1024, 768, 0);
        scene->SetCatchTouch(true);
        scenes->SetScene(scene);
    }
    void TearDown() override {
        using QVX::stratum::ui::CBaseWidget;
        for (CBaseWidget* shared : {static_cast<CBaseWidget*>(CConfirmWindow::GetShared()),
                                    static_cast<CBaseWidget*>(CAddPlayerWindow::GetShared())})
            if (shared->GetParent()) shared->GetParent()->RemoveChild(shared);
        scenes->SetScene(nullptr);
        Run(0.1f);
        gl.cache.ReleaseUnused();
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
    // The shared dialog's title while it is on screen, else empty.
    std::u16string DialogTitle() {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        if (!dialog->IsShown()) return u"";
        auto* title = dynamic_cast<QVX::stratum::ui::CTextWidget*>(dialog->GetChildByTag(CConfirmWindow::kTitleTag, true));
        return title ? title->GetText() : u"";
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    GLDrawing<> gl;
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
    QVX::CRender render;
    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingSounds sounds;
    QVX::Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    QVX::stratum::managers::CScenesManager* scenes = nullptr;
    QVX::stratum::ui::CBaseWidget* scene = nullptr;
    // -1 until the system cursor was set, then 1 hidden, 0 the arrow.
    int systemCursorHidden = -1;
};
