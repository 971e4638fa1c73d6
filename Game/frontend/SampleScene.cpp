/*
 * Builds a scene of buttons, a spinning image and a modal window from XML layouts, then hands it
 * to a Lua script. Init loads the layout first, since the wiring steps find their widgets in it by
 * name, and runs the script last so that it meets the window and the callbacks in place. A widget
 * that is not found is logged and the rest still gets wired. Clicks drive what follows: showing
 * the window, asking through the shared dialog, switching scenes with the function given to
 * SetSceneSwitch, or quitting by way of the rate prompt.
 */
#include "frontend/SampleScene.h"

#include <string>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "frontend/AnimationScene.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/RateMyAppHelper.h"
#include "helpers/RotateByAction.h"
#include "helpers/WindowWidget.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "scripting/ScriptManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextButtonWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CRateMyAppHelper;
using QVX::stratum::helpers::CRotateByAction;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CButtonWidget_EventType;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CWindowWidget;

namespace {

CButtonWidget* FindButton(CBaseWidget* parent, const char* name, const char* layout) {
    // The cast turns a widget of another type into null as well, so one test covers a wrong name
    // and a wrong class.
    auto* button = dynamic_cast<CButtonWidget*>(parent->GetChildByName(name, true));
    if (!button) QVX::GetLog().WriteError(std::string(layout) + " has no button named '" + name + "'");
    return button;
}

// The one rate prompt of the run, made on first use; persistent, so scene switches keep it.
CRateMyAppHelper* RatePrompt() {
    static CRateMyAppHelper* prompt = nullptr;
    if (!prompt) prompt = CRateMyAppHelper::Create();
    return prompt;
}

}  // namespace

CSampleScene* CSampleScene::Create() { return CreateWidget<CSampleScene>(); }

void CSampleScene::Init() {
    LoadFromXML(kLayout);
    StartSpinner();
    MakeWindow();
    WireSceneButton(kAnimationsButtonName, CAnimationScene::kSceneName);
    WireSceneButton(kVideosButtonName, CAnimationScene::kVideoSceneName);
    RunSceneScript();
}

void CSampleScene::RunSceneScript() {
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    if (!services.files) {
        QVX::SEngineServices::ReportMissing("file service", std::string("'") + kScript + "' not run");
        return;
    }
    QVX::SFileData file = services.files->ReadFile(kScript);
    if (file.notFound || !file.bytes) {
        QVX::GetLog().WriteError(std::string("no script '") + kScript + "'");
        return;
    }
    // The length comes from file.size, so the text needs no terminator and may hold zero bytes.
    const std::string text(reinterpret_cast<const char*>(file.bytes.get()), static_cast<size_t>(file.size));
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(this, text);
}

void CSampleScene::StartSpinner() {
    m_spinner = dynamic_cast<CImageWidget*>(GetChildByName(kSpinnerName, true));
    if (!m_spinner) {
        QVX::GetLog().WriteError(std::string(kLayout) + " has no image named '" + kSpinnerName + "'");
        return;
    }
    // One turn a pass, for ever: the queue runs with the scene's update, so a modal window stops it.
    CActionQueue* queue = CActionQueue::Create();
    // The first argument is the length of a turn: 360 degrees / 90 degrees a second = 4 seconds,
    // so a higher kSpinSpeed gives a shorter pass.
    queue->AddAction(new CRotateByAction(360.0f / kSpinSpeed, m_spinner, 360.0f, 0, -1.0f));
    queue->SetRepeatType(QVX::stratum::helpers::RepeatType_Unlimited, -1);
    m_spinner->AddChild(queue);
}

// The window is made before the buttons are wired because the open and close callbacks capture its
// pointer by value; a null captured here would stay null.
void CSampleScene::MakeWindow() {
    m_window = CWindowWidget::Create();
    m_window->LoadFromXML(kWindowLayout);
    AddChild(m_window);
    // Last among the scene's children: a shown modal window freezes the siblings before it.
    m_window->BringToFront();
    CWindowWidget* window = m_window;
    if (CButtonWidget* open = FindButton(this, kOpenButtonName, kLayout))
        open->SetCallback([window](CBaseWidget*, CButtonWidget_EventType type) {
            if (type == QVX::stratum::ui::ButtonEvent_Clicked) window->Show();
        });
    if (CButtonWidget* quit = FindButton(this, kQuitButtonName, kLayout))
        quit->SetCallback([this](CBaseWidget*, CButtonWidget_EventType type) {
            if (type == QVX::stratum::ui::ButtonEvent_Clicked) Quit();
        });
    if (CButtonWidget* controls = FindButton(this, "open_controls", kLayout))
        controls->SetCallback([](CBaseWidget*, CButtonWidget_EventType type) {
            if (type != QVX::stratum::ui::ButtonEvent_Clicked) return;
            // Goes to the scenes manager directly and not through m_change, so this button does
            // not depend on SetSceneSwitch; without a manager the click does nothing.
            if (auto* scenes = QVX::stratum::managers::CScenesManager::GetExisting()) scenes->ChangeScene("controls");
        });
    // Text buttons have their own event type, so this one is looked up here and not through
    // FindButton.
    if (auto* ask = dynamic_cast<QVX::stratum::ui::CTextButtonWidget*>(GetChildByName(kAskButtonName, true)))
        ask->SetCallback([this](CBaseWidget*, QVX::stratum::ui::CTextButtonWidget_EventType type) {
            if (type == QVX::stratum::ui::TextButtonEvent_Clicked) AskQuestion();
        });
    else
        QVX::GetLog().WriteError(std::string(kLayout) + " has no text button named '" + kAskButtonName + "'");
    // The search starts at the window, so a widget named "close" elsewhere in the scene is not
    // picked up, and a miss is reported against the window's layout.
    if (CButtonWidget* close = FindButton(m_window, kCloseButtonName, kWindowLayout))
        close->SetCallback([window](CBaseWidget*, CButtonWidget_EventType type) {
            if (type == QVX::stratum::ui::ButtonEvent_Clicked) window->Hide();
        });
}

void CSampleScene::AskQuestion() {
    // The dialog outlives the scene: an answer given after the scene went is only logged.
    auto answer = [this](const char* said) {
        QVX::GetLog().WriteInfo(std::string("sample scene: the answer was ") + said);
        // The test has to come before the write: until the registry confirms the scene, `this`
        // serves only as an address to look up.
        if (QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(this)) m_answer = said;
    };
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The dialog is shared, so buttons and texts are set anew before each showing. Each lambda
    // holds its own copy of answer, which stays usable after this function returns.
    dialog->SetButtons(1, [answer] { answer("yes"); }, [answer] { answer("no"); });
    dialog->SetTexts(kQuestionTitle, kQuestionText);
    dialog->ShowRaised();
}

void CSampleScene::WireSceneButton(const char* buttonName, const char* sceneName) {
    auto* button = dynamic_cast<QVX::stratum::ui::CTextButtonWidget*>(GetChildByName(buttonName, true));
    if (!button) {
        QVX::GetLog().WriteError(std::string(kLayout) + " has no text button named '" + buttonName + "'");
        return;
    }
    // Copied into a string because the callback runs after this call has returned, when the
    // caller's buffer may be gone.
    const std::string scene = sceneName;
    button->SetCallback([this, scene](CBaseWidget*, QVX::stratum::ui::CTextButtonWidget_EventType type) {
        if (type != QVX::stratum::ui::TextButtonEvent_Clicked) return;
        // m_change is read at the click and not at the wiring, so SetSceneSwitch may come after
        // Init.
        if (m_change) m_change(scene);
        else QVX::GetLog().WriteError("the sample scene cannot change scenes: '" + scene + "' stays closed");
    });
}

void CSampleScene::Quit() {
    CRateMyAppHelper* prompt = RatePrompt();
    if (prompt->ShouldShow()) {
        // The same prompt serves scene after scene and may still hang under an earlier one; it
        // leaves that parent before it is added here. If it is already a child of this scene it is
        // only raised.
        if (prompt->GetParent() != this) {
            if (prompt->GetParent()) prompt->GetParent()->RemoveChild(prompt);
            AddChild(prompt);
        }
        prompt->BringToFront();
        prompt->Show();
        return;
    }
    if (QVX::g_pApplication) QVX::g_pApplication->QuitApplication();
}
