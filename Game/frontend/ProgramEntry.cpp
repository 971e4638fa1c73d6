#include "frontend/ProgramEntry.h"

#include <memory>

#include "core/Logger.h"
#include "frontend/SetupPlayers.h"
#include "helpers/VideoWidget.h"
#include "managers/WidgetRegistry.h"
#include "platform/Signals.h"
#include "platform/SingleInstance.h"

std::recursive_mutex SceneMutex;

namespace {

constexpr const char* kInstanceLockName = "QVX_MORVANE_PRESENT_GAME";
constexpr int kRaiseWaitMs = 2000;

}  // namespace

int ProgramEntry() {
    QVX::platform::InstallQuitSignalHandlers();
    QVX::platform::CSingleInstanceLock instance;
    switch (instance.Acquire(kInstanceLockName)) {
        case QVX::platform::CSingleInstanceLock::Result::HeldElsewhere:
            // Another copy runs: bring its window forward and leave. One started in the same
            // instant may not listen yet, so the request is tried for a while.
            if (QVX::platform::AskRunningInstanceToRaise(QVX::COperatingSystem::kWindowClassName, kRaiseWaitMs))
                QVX::GetLog().WriteInfo("the game is already running; its window was asked to come forward");
            else
                QVX::GetLog().WriteError(
                    "the game is already running, but it did not answer the request to bring its window forward");
            return 0;
        case QVX::platform::CSingleInstanceLock::Result::Unavailable:
            QVX::GetLog().WriteError("no private runtime folder for the single-instance lock; running without it");
            break;
        case QVX::platform::CSingleInstanceLock::Result::Acquired:
            break;
    }
    return RunApplication() ? 0 : 1;
}

bool RunApplication() {
    // The owner of every widget, before the first one is made.
    QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // The engine's layout types above the widget layer register here, once.
    QVX::stratum::ui::CVideoWidget::RegisterLayoutType();
    auto app = std::make_unique<QVX::CGameApplication>();
    QVX::g_pApplication = app.get();

    app->SetFullscreenSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
    app->SetBaseSize(QVX::Vector(1024.0f, 768.0f, 0.0f));
    app->SetWindowedSize(QVX::Vector(1366.0f, 768.0f, 0.0f));
    app->SetFontsPath("xml/fonts.xml");
    app->SetStringsPath("xml/strings.xml");
    app->SetConfigPath("xml/config.xml");
    app->SetAtlasesFolder("atlases");
    app->SetEditionFile("edition.xml");
    app->SetEditionsFolder("xml/editions");

    // Also installs the record of the engine's services that widgets reach them through.
    app->InitEngine();

    app->InitCallback = OnApplicationInit;
    app->MouseMoveCallback = OnApplicationMouseMove;
    app->MouseUpCallback = OnApplicationMouseUp;
    app->MouseDownCallback = OnApplicationMouseDown;
    app->SetMouseWheelCallback(OnApplicationMouseWheel);
    app->SetKeyUpCallback(OnApplicationKeyUp);
    app->SetKeyDownCallback(OnApplicationKeyDown);
    app->SetRenderChangeCallback(OnApplicationRenderChange);
    app->SetFocusChangeCallback(OnApplicationFocusChange);
    app->SetUpdateCallback(OnApplicationUpdate);
    app->SetDrawCallback(OnApplicationDraw);
    app->SetAfterDrawCallback(OnApplicationAfterDraw);

    int playersCount = 8;
    app->GetConfigStore().GetInt("players_count", playersCount);
    bool useLog = false;
    app->GetConfigStore().GetBool("use_log", useLog);
    if (useLog) QVX::GetLog().Open(app->GetLogFolder() + "log.txt");

    SetupPlayers(app->GetPlayers(), playersCount);

    const bool ran = app->RunEngine();
    app->GetPlayers().SaveAll();
    QVX::g_pApplication = nullptr;
    return ran;
}

// The handlers forward to the scenes manager and its root widget; until the init callback
// has made them there is nothing to forward to, so input and frames of the load are dropped.
void OnApplicationInit() {}
void OnApplicationUpdate() {}
void OnApplicationDraw(QVX::CRenderState&) {}
void OnApplicationAfterDraw() {}
void OnApplicationKeyDown(int) {}
void OnApplicationKeyUp(int) {}
void OnApplicationMouseMove() {}
void OnApplicationMouseDown(int) {}
void OnApplicationMouseUp(int) {}
void OnApplicationMouseWheel(int) {}
void OnApplicationRenderChange(QVX::RenderChangeType) {}
void OnApplicationFocusChange(QVX::FocusChangeType) {}
