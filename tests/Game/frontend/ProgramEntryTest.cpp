// The program's start: the scenes it registers, the profile slots it makes, and the handlers
// that forward the engine's events to the scenes manager only once the init callback made it.
#include "frontend/ProgramEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/FakeTimeManager.h"
#include "core/GameApplication.h"
#include "core/PlayersManager.h"
#include "core/RenderState.h"
#include "frontend/RunnerPlayer.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

// The scenes manager is made once a process, so a case that needs it fresh runs in a new copy
// of the test program (the "threadsafe" style starts it again instead of forking this one).
// The body answers an empty text when every check held.
void InFreshProcess(const std::function<std::string()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = body();
            if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
            std::exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A child of the root that counts what reaches it and notes the root's size at a render change.
class Probe : public CBaseWidget {
public:
    static Probe* Create() {
        Probe* p = CreateWidget<Probe>();
        p->SetCatchKeyboard(true);
        p->SetCatchTouch(true);
        return p;
    }
    ReturnCodes OnKeyDown(int) override {
        ++keys;
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }
    ReturnCodes OnMouseWheel(int) override {
        ++wheels;
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }
    void OnRenderChange(QVX::RenderChangeType type) override {
        notices.push_back(type);
        if (GetParent()) rootSizeAtNotice = GetParent()->GetSize();
    }
    int keys = 0, wheels = 0;
    std::vector<QVX::RenderChangeType> notices;
    std::optional<Vector> rootSizeAtNotice;
};

TEST(ProgramEntry, ScenesAreRegisteredGameFirstAndTheGameCreatorMakesTheInGameScene) {
    std::vector<std::string> names;
    CScenesManager::SceneCreator game;
    RegisterScenes(
        [&](const std::string& name, CScenesManager::SceneCreator creator) {
            names.push_back(name);
            if (name == "game") game = std::move(creator);
        },
        [](const std::string&) {});
    EXPECT_EQ(names, (std::vector<std::string>{"game", "splash", "preloader", "sample", "controls", "animation", "video"}));
    ASSERT_TRUE(game);
    CBaseWidget* scene = game();
    EXPECT_NE(dynamic_cast<CSceneDuskmoor*>(scene), nullptr);
    scene->Destroy();
    CWidgetRegistry::GetInstance().Flush();
}

struct SPlayersCase {
    const char* name;
    std::optional<int> configured;
    int slots;
};

void PrintTo(const SPlayersCase& c, std::ostream* os) { *os << c.name; }

class ProgramEntryPlayers : public ::testing::TestWithParam<SPlayersCase> {};

TEST_P(ProgramEntryPlayers, TheConfiguredCountOfSlotsAndAlwaysTheDefaultProfile) {
    const SPlayersCase& c = GetParam();
    QVX::CGameApplication app;
    if (c.configured) app.GetConfigStore().SetInt("players_count", *c.configured);
    SetupConfiguredPlayers(app);
    QVX::CPlayersManager& players = app.GetPlayers();
    EXPECT_EQ(players.GetSlotCount(), c.slots);
    for (int slot = 0; slot < c.slots; ++slot) {
        EXPECT_NE(dynamic_cast<CRunnerPlayer*>(players.GetPlayer(slot)), nullptr) << slot;
        EXPECT_FALSE(players.GetPlayer(slot)->IsCreated()) << slot;
    }
    const QVX::CBasePlayer* fallback = players.GetDefaultPlayer();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(players.GetCurrentPlayer(), fallback);
    EXPECT_EQ(fallback->GetSlot(), -1);
    EXPECT_TRUE(fallback->IsCreated());
}

INSTANTIATE_TEST_SUITE_P(Counts, ProgramEntryPlayers,
                         ::testing::Values(SPlayersCase{"Absent", std::nullopt, 8}, SPlayersCase{"Zero", 0, 0},
                                           SPlayersCase{"Three", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames and input that come while the engine still loads are dropped: nothing is made and
// nothing is reached; once the manager exists the same calls arrive.
TEST(ProgramEntry, InputAndFramesBeforeTheInitCallbackChangeNothing) {
    InFreshProcess([]() -> std::string {
        QVX::CGameApplication app;
        app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
        QVX::g_pApplication = &app;
        QVX::CRenderState state(nullptr);
        auto everyHandler = [&] {
            OnApplicationUpdate();
            OnApplicationDraw(state);
            OnApplicationKeyDown(65);
            OnApplicationKeyUp(65);
            OnApplicationMouseMove();
            OnApplicationMouseDown(0);
            OnApplicationMouseUp(0);
            OnApplicationMouseWheel(1);
            OnApplicationRenderChange(QVX::RENDER_CHANGE_AFTER);
            OnApplicationFocusChange(QVX::FOCUS_GAINED);
            OnApplicationAfterDraw();
        };
        everyHandler();
        if (CScenesManager::GetExisting()) return "a handler made the scenes manager before the init callback";

        CScenesManager& scenes = CScenesManager::GetInstance();
        scenes.SetSystemCursorOutput(nullptr);
        scenes.Init();
        Probe* probe = Probe::Create();
        scenes.GetRoot()->AddChild(probe);
        scenes.GetRoot()->ApplyPendingChanges();
        everyHandler();
        if (probe->keys != 1 || probe->wheels != 1)
            return "after the init the key and the wheel should reach the tree once each, got " +
                   std::to_string(probe->keys) + " and " + std::to_string(probe->wheels);
        QVX::g_pApplication = nullptr;
        return "";
    });
}

// A render change of type 1 gives the root the new canvas before the widgets hear of it; a
// change of type 0 only passes the notice on.
TEST(ProgramEntry, ARenderChangeOfTypeOneResizesTheRootBeforeTheNotice) {
    InFreshProcess([]() -> std::string {
        QVX::CGameApplication app;
        app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
        Vector canvas;
        app.GetScreen().SetViewport(Vector(1024, 768, 0), Vector(1024, 768, 0), canvas);
        QVX::g_pApplication = &app;
        CScenesManager& scenes = CScenesManager::GetInstance();
        scenes.SetSystemCursorOutput(nullptr);
        scenes.Init();
        CBaseWidget* root = scenes.GetRoot();
        const Vector before = root->GetSize();
        Probe* probe = Probe::Create();
        root->AddChild(probe);
        root->ApplyPendingChanges();

        app.GetScreen().SetViewport(Vector(1366, 768, 0), Vector(1024, 768, 0), canvas);
        const Vector wider = app.GetScreen().GetCanvasSize();
        if (wider.x <= before.x) return "the test's wider window gives no wider canvas";

        OnApplicationRenderChange(QVX::RENDER_CHANGE_BEFORE);
        if (probe->notices.size() != 1 || !probe->rootSizeAtNotice || probe->rootSizeAtNotice->x != before.x)
            return "type 0 should pass the notice on and leave the root's size";
        OnApplicationRenderChange(QVX::RENDER_CHANGE_AFTER);
        if (probe->notices.size() != 2 || probe->notices[1] != QVX::RENDER_CHANGE_AFTER)
            return "type 1 should pass the notice on";
        if (probe->rootSizeAtNotice->x != wider.x || probe->rootSizeAtNotice->y != wider.y)
            return "the root had width " + std::to_string(probe->rootSizeAtNotice->x) + " at the notice, not " +
                   std::to_string(wider.x);
        QVX::g_pApplication = nullptr;
        return "";
    });
}

// The init callback: scripting first, the scenes, the cursor at three quarters, the start scene.
TEST(ProgramEntry, TheInitCallbackOpensTheConfiguredStartScene) {
    InFreshProcess([]() -> std::string {
        QVX::CGameApplication app;
        app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
        app.GetConfigStore().SetString("start_scene", "game");
        QVX::g_pApplication = &app;
        OnApplicationInit();
        CScenesManager* scenes = CScenesManager::GetExisting();
        if (!scenes) return "the init callback made no scenes manager";
        if (!dynamic_cast<CSceneDuskmoor*>(scenes->GetScene())) return "the start scene is not the in-game scene";
        if (!scenes->GetCursor() || scenes->GetCursor()->GetScale() != Vector(0.75f, 0.75f, 0.75f))
            return "the cursor is not at three quarters";
        QVX::g_pApplication = nullptr;
        return "";
    });
}

}  // namespace
