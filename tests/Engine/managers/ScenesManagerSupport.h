#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/TextTestSupport.h"
#include "core/BasePlayer.h"
#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "managers/ScenesManager.h"

namespace scenes_test {

using QVX::stratum::managers::CScenesManager;
using widget_test::CBaseWidget;
using widget_test::Probe;

// A widget that says when it is deleted.
class Tracked : public CBaseWidget {
public:
    static Tracked* Create(const std::string& name, bool* gone) {
        Tracked* t = CreateWidget<Tracked>();
        t->SetName(name);
        t->m_gone = gone;
        return t;
    }

protected:
    ~Tracked() override {
        if (m_gone) *m_gone = true;
    }

private:
    bool* m_gone = nullptr;
};

// A scene that builds one child in Init, as a layout-loading scene does, and counts its builds.
class BuildingScene : public CBaseWidget {
public:
    static BuildingScene* Create() { return CreateWidget<BuildingScene>(); }
    void Init() override {
        ++inits;
        CBaseWidget* part = CBaseWidget::Create();
        part->SetName("part" + std::to_string(inits));
        AddChild(part);
    }
    void Reload() override { ++reloads; }
    int inits = 0;
    int reloads = 0;
};

// The manager over an application without a window (fake clock, one default player with the
// game's cursor), real textures and fonts, and a recording renderer.
class ScenesTest : public widget_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        auto clock = std::make_unique<QVX::CFakeTimeManager>();
        this->clock = clock.get();
        app.SetTimer(std::move(clock));
        auto player = std::make_unique<QVX::CBasePlayer>();
        player->SetCustomCursor(true);
        app.GetPlayers().SetPlayers({}, std::move(player));
        QVX::g_pApplication = &app;
        scenes = std::make_unique<CScenesManager>();
        scenes->SetSystemCursorOutput([this](bool hidden) { systemCursorHidden.push_back(hidden); });
        scenes->Init();
    }
    void TearDown() override {
        scenes.reset();
        TextTest::TearDown();
        QVX::g_pApplication = nullptr;
    }
    // One frame in the application's order: update, draw, the end of the frame, the flush.
    void Frame(float dt = 0.016f) {
        scenes->Update(dt);
        QVX::CRenderState state(&render);
        render.BeginFrame();
        scenes->Draw(state);
        render.EndFrame();
        scenes->AfterDraw();
        widget_test::CWidgetRegistry::GetInstance().Flush();
    }
    void Cheats(bool on) { app.GetConfigStore().SetBool("cheats", on); }
    void Shift(bool held) { app.GetInput().SetKeyDown(CScenesManager::kKeyShift, held); }
    // A key released with Shift held or not.
    void Key(int key, bool shift) {
        Shift(shift);
        scenes->OnKeyUp(key);
        Shift(false);
    }
    QVX::CBasePlayer* Player() { return app.GetPlayers().GetCurrentPlayer(); }
    size_t CachedCount() { return cache.GetCount(); }

    QVX::CGameApplication app;
    QVX::CFakeTimeManager* clock = nullptr;
    std::unique_ptr<CScenesManager> scenes;
    std::vector<bool> systemCursorHidden;
};

}  // namespace scenes_test
