/*
 * Plays the numbered pictures found on disk as one timed queue, then moves on to the configured
 * next scene. Init drops the former children and builds anew: existing files become transparent
 * image children, and one queue shows, holds and hides each in turn before its last action calls
 * OnSplashEnd. A mouse release that the base widget leaves unhandled skips a step of that queue.
 */
#include "frontend/SceneSplash.h"

#include <string>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "frontend/SceneChain.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "ui/ImageWidget.h"

namespace helpers = QVX::stratum::helpers;
namespace ui = QVX::stratum::ui;

namespace {

constexpr int kFirstPicture = 1;
constexpr int kLastPicture = 5;
constexpr const char* kExtensions[] = {".jpg", ".png", ".jpeg"};
constexpr int32_t kEaseLinear = 0;
// A negative delay waits as long as the action lasts, so the steps run one after another.
constexpr float kDelayAsDuration = -1.0f;

}  // namespace

CSceneSplash* CSceneSplash::Create() { return CreateWidget<CSceneSplash>(); }

void CSceneSplash::Init() {
    DestroyChildren();
    // The list and the queue pointer refer to the children just destroyed, so both are emptied
    // before the rebuild.
    m_images.clear();
    m_queue = nullptr;
    BuildSplash();
}

void CSceneSplash::BuildSplash() {
    QVX::IFileSystem* files = QVX::SEngineServices::Get().files;
    if (!files) QVX::SEngineServices::ReportMissing("file system", "no splash picture shown");
    for (int n = kFirstPicture; files && n <= kLastPicture; ++n)
        for (const char* extension : kExtensions) {
            const std::string path = "Branch/" + std::to_string(n) + extension;
            // A number present as both .jpg and .png gives two pictures, in the order of
            // kExtensions.
            if (!files->FileExists(path)) continue;
            ui::CImageWidget* image = ui::CImageWidget::CreateWithTexture(path);
            image->SetOpacity(0.0f);
            m_images.push_back(image);
        }
    for (ui::CImageWidget* image : m_images) AddChild(image);

    m_queue = helpers::CActionQueue::Create();
    for (ui::CImageWidget* image : m_images) {
        m_queue->AddAction(helpers::CShowAction::Create(image, kEaseLinear, kFadeSeconds, kDelayAsDuration));
        m_queue->AddAction(helpers::CSleepAction::Create(kShowSeconds));
        m_queue->AddAction(helpers::CHideAction::Create(image, kEaseLinear, kFadeSeconds, kDelayAsDuration));
    }
    // Added even when no picture was found, so an empty splash still leads on to the next scene.
    m_queue->AddAction(helpers::CCallbackAction::Create([this] { OnSplashEnd(); }));
    AddChild(m_queue);
}

CSceneSplash::ReturnCodes CSceneSplash::OnMouseUp(const QVX::Vector& point, int button) {
    if (const ReturnCodes handled = CBaseWidget::OnMouseUp(point, button)) return handled;
    // The returned pointer replaces the old one, so the next click works on what the skip left.
    if (m_queue) m_queue = m_queue->SkipAction();
    return ui::ReturnCodes_NotHandled;
}

void CSceneSplash::OnSplashEnd() {
    ChangeToConfiguredScene(QVX::stratum::managers::CScenesManager::GetInstance(), kNextSceneKey, kFallbackScene);
}
