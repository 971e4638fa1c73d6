/*
 * Shows a bar and a percentage that trail the loader's progress, and opens the next scene once
 * they are full. Init builds the widgets and then starts the load through a replaceable function;
 * Update moves m_shown towards the target shared with the loader. At 1 StartEnd queues a pause,
 * the cover's fade and a callback to OnPreloadEnd.
 */
#include "frontend/ScenePreloader.h"

#include <string>
#include <utility>

#include "core/Logger.h"
#include "frontend/LoaderThread.h"
#include "core/StringUtils.h"
#include "frontend/SceneChain.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace helpers = QVX::stratum::helpers;
namespace ui = QVX::stratum::ui;

namespace {

constexpr float kLeadSeconds = 0.5f;
constexpr float kCoverSeconds = 0.3f;
constexpr float kTailSeconds = 0.1f;
constexpr int32_t kEaseLinear = 0;
constexpr float kDelayAsDuration = -1.0f;

CScenePreloader::LoaderStart& LoaderStartSlot() {
    static CScenePreloader::LoaderStart start = [] { return CLoaderThread::Start(); };
    return start;
}

void ReportMissingTag(int32_t tag, const char* what) {
    QVX::GetLog().WriteError(std::string(CScenePreloader::kLayout) + " has no " + what + " with tag " +
                             std::to_string(tag) + "; the preloader goes without it");
}

}  // namespace

void CScenePreloader::SetLoaderStart(LoaderStart start) {
    // An empty function restores the default, since Init calls the slot without a test and calling
    // an empty std::function throws.
    LoaderStartSlot() = start ? std::move(start) : LoaderStart([] { return CLoaderThread::Start(); });
}

CScenePreloader* CScenePreloader::Create() { return CreateWidget<CScenePreloader>(); }

void CScenePreloader::Init() {
    DestroyChildren();
    LoadFromXML(kLayout);
    m_bar = dynamic_cast<ui::CSliderWidget*>(GetChildByTagRecursive(kBarTag));
    m_percent = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kPercentTag, true));
    // Reported here, once; the frames skip what is missing.
    if (!m_bar) ReportMissingTag(kBarTag, "progress bar");
    if (!m_percent) ReportMissingTag(kPercentTag, "percentage text");
    if (!GetChildByTag(kCoverTag, false)) ReportMissingTag(kCoverTag, "direct cover child");
    m_shown = 0.0f;
    m_progress = LoaderStartSlot()();
}

CScenePreloader::ReturnCodes CScenePreloader::Update(float seconds) {
    CBaseWidget::Update(seconds);
    const float target = m_progress ? m_progress->target.load() : 0.0f;
    if (m_shown < target) {
        m_shown += seconds;
        // Shown 0.50, target 0.52 and a frame of 0.05 seconds give 0.55, cut back to 0.52.
        // Assigning the target itself also lets the test for exactly 1.0f below succeed.
        if (m_shown >= target) m_shown = target;
    }
    if (m_shown <= 1.0f) {
        if (m_bar) m_bar->SetPercent(false, m_shown);
        // The cast drops the fraction, so 0.999 shows as 99%.
        if (m_percent) m_percent->SetText(QVX::Utf8ToUtf16(std::to_string(static_cast<int>(m_shown * 100.0f)) + "%"));
    }
    if (m_shown == 1.0f) {
        // 999 is above any target up to 1, so later frames neither move the bar nor start the end
        // again.
        m_shown = kFinished;
        StartEnd();
    }
    return ui::ReturnCodes_NotHandled;
}

void CScenePreloader::StartEnd() {
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    // The steps add up to 0.5 + 0.3 + 0.1 = 0.9 seconds, or 0.6 without a cover.
    queue->AddAction(helpers::CSleepAction::Create(kLeadSeconds));
    if (ui::CBaseWidget* cover = GetChildByTag(kCoverTag, false))
        queue->AddAction(helpers::CShowAction::Create(cover, kEaseLinear, kCoverSeconds, kDelayAsDuration));
    queue->AddAction(helpers::CSleepAction::Create(kTailSeconds));
    queue->AddAction(helpers::CCallbackAction::Create([this] { OnPreloadEnd(); }));
    AddChild(queue);
}

void CScenePreloader::OnPreloadEnd() {
    ChangeToConfiguredScene(QVX::stratum::managers::CScenesManager::GetInstance(), kNextSceneKey, kFallbackScene);
}
