/*
 * Plays a story dialogue line by line. Lines wait in a deque, and each is shown by an action queue
 * that hangs under the window as a child. The opening animation ends in OnShown, which starts the
 * first line; a line's end callback then starts the next, or hides the window when the deque is
 * empty. Picture changes run beside the line in two queues of their own. Init has to come first,
 * since it finds the parts and their resting places, and InitDialog comes before the AddRemark
 * calls because it empties the deque.
 */
#include "gameplay/DialogWindow.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/WidgetRef.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/WidgetRegistry.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

constexpr int32_t kFadeEasing = 17;
constexpr int32_t kElasticEasing = 10;
constexpr int32_t kLinearEasing = 0;
// A negative delay makes the next action of the queue wait for this one to end.
constexpr float kThenNext = -1.0f;

// Replaces the alpha alone and keeps the colour. The cast keeps just the low eight bits, so the
// value has to lie between 0 and 255: 256 would turn into 0.
void SetAlpha(ui::CBaseWidget* widget, int alpha) {
    QVX::Color color = widget->GetColor();
    color.SetA(static_cast<uint8_t>(alpha));
    widget->SetColor(color, false);
}

// The place a bubble slides in from and returns to: its home moved up by its own height. A home at
// y 200 with a bubble 80 high gives y 120.
Vector Raised(const Vector& home, const ui::CBaseWidget* bubble) {
    return Vector(home.x, home.y - bubble->GetSize().y, 0.0f);
}

}  // namespace

size_t CDialogWindow::s_instances = 0;

CDialogWindow* CDialogWindow::Create() { return CreateWidget<CDialogWindow>(); }

CDialogWindow::CDialogWindow() { ++s_instances; }

CDialogWindow::~CDialogWindow() { --s_instances; }

void CDialogWindow::Free(CDialogWindow* window) {
    if (!window) return;
    if (ui::CBaseWidget* parent = window->GetParent()) parent->RemoveChild(window);
    // Destroyed with its old parent it left the registry without being deleted; entered again,
    // this release deletes it.
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // The detaching above comes first, so the old parent does not keep a pointer to a deleted
    // child.
    if (!registry.IsLive(window)) registry.Register(window);
    window->SetPersistent(false);
    window->Destroy();
}

void CDialogWindow::Init() {
    // The queues are children: they go with them.
    DestroyChildren();
    // The queues died with the other children, so pointers left set would dangle, and StopQueue
    // and IsLinePlaying judge by them.
    m_lineQueue = m_speakerQueue = m_oppositeQueue = nullptr;
    m_remarks.clear();
    CWindowWidget::Init();
    LoadFromXML(kLayoutPath);
    SetPersistent(true);
    SetEscClose(false);
    // Needs the loaded layout, and has to run before any slide, because it records where the
    // bubbles stand as their homes.
    FindParts();
    SetLayer(1);
}

// Looks up the parts by tag and gathers all that is missing into one log message. A missing part
// stays null, and the code that shows lines checks for that, so a damaged layout still plays what
// it can.
void CDialogWindow::FindParts() {
    std::string missing;
    const auto find = [&](int tag) {
        ui::CBaseWidget* part = GetChildByTag(tag, true);
        if (!part) missing += " " + std::to_string(tag);
        return part;
    };
    const auto image = [&](int tag) {
        ui::CBaseWidget* part = find(tag);
        auto* picture = dynamic_cast<ui::CImageWidget*>(part);
        // A part that exists but is no image is noted here; one that was not found is already
        // noted by the lookup, so no tag is listed twice.
        if (part && !picture) missing += " " + std::to_string(tag) + " (no image)";
        return picture;
    };
    m_background = image(kBackgroundTag);
    m_leftPortrait = image(kLeftPortraitTag);
    m_rightPortrait = image(kRightPortraitTag);
    m_leftOverlay = image(kLeftOverlayTag);
    m_rightOverlay = image(kRightOverlayTag);
    m_leftBubble = find(kLeftBubbleTag);
    m_rightBubble = find(kRightBubbleTag);
    // Both bubbles use the same tag for their text, so the search starts at the bubble and not at
    // the window. A left bubble without text is reported as 1003/0.
    const auto text = [&](ui::CBaseWidget* bubble, int bubbleTag) -> ui::CTextWidget* {
        if (!bubble) return nullptr;
        auto* found = dynamic_cast<ui::CTextWidget*>(bubble->GetChildByTag(kBubbleTextTag, true));
        if (!found) missing += " " + std::to_string(bubbleTag) + "/" + std::to_string(kBubbleTextTag);
        return found;
    };
    m_leftText = text(m_leftBubble, kLeftBubbleTag);
    m_rightText = text(m_rightBubble, kRightBubbleTag);
    m_leftHome = m_leftBubble ? m_leftBubble->GetPosition() : Vector();
    m_rightHome = m_rightBubble ? m_rightBubble->GetPosition() : Vector();
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Dialog window: '") + kLayoutPath + "' lacks the tags" + missing +
                                 "; lines go on without them");
}

// ---- showing ----

void CDialogWindow::OnShow() {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent())
        if (CInfoPanel* panel = scene->GetInfoPanel()) panel->Hide();
}

// The fade has a delay of 0, so the stretch starts together with it; the stretch has the negative
// delay, so the callback waits for its end. OnShown therefore comes after about 0.7 seconds,
// though the fade is over at 0.3.
void CDialogWindow::PlayShowAnimation() {
    SetAlpha(this, 0);
    SetScaleX(0.0f);
    SetScaleY(1.0f);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CShowAction::Create(this, kFadeEasing, kOpenFadeSeconds, 0.0f));
    queue->AddAction(
        helpers::CScaleToAction::Create(this, kElasticEasing, kOpenStretchSeconds, Vector(1.0f, 1.0f, 1.0f), kThenNext));
    const uint32_t serial = GetAnimationSerial();
    queue->AddAction(helpers::CCallbackAction::Create([this, queue, serial] {
        queue->Destroy();
        // A later Show or Hide has taken over.
        if (serial == GetAnimationSerial()) OnShown();
    }));
    AddChild(queue);
}

void CDialogWindow::OnShown() { ShowNextRemark(); }

void CDialogWindow::ShowDelayed(float seconds) {
    ui::CBaseWidget* parent = GetParent();
    if (!parent) {
        QVX::GetLog().WriteError("Dialog window: ShowDelayed without a parent to wait in; the window is not shown");
        return;
    }
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CSleepAction::Create(seconds));
    // The wait outlives the window when the level ends first.
    CWidgetRef<CDialogWindow> window(this);
    queue->AddAction(helpers::CCallbackAction::Create([window, queue] {
        queue->Destroy();
        if (CDialogWindow* shown = window.Get()) shown->Show();
    }));
    parent->AddChild(queue);
}

void CDialogWindow::SetBG(const std::string& path) {
    if (m_background) m_background->SetTexture(path);
}

// ---- the dialogue ----

void CDialogWindow::StopQueue(helpers::CActionQueue* queue) {
    // Stopping runs the end callback, which destroys the queue and may change the member that held
    // it, so the pointer must not be used afterwards.
    if (queue) queue->Stop();
}

void CDialogWindow::StopPortraitQueues() {
    StopQueue(m_speakerQueue);
    StopQueue(m_oppositeQueue);
}

void CDialogWindow::InitDialog(const std::string& leftPortrait, const std::string& rightPortrait) {
    // Emptied first: stopping the line runs its end, which would start the old next line in a
    // queue nobody keeps. With nothing queued it hides the window instead.
    m_remarks.clear();
    // A cross-fade finishing later would put the old line's picture over the new one.
    StopPortraitQueues();
    // The line's end callback may hide the window here, so a dialogue that replaces a running one
    // needs a new Show.
    StopQueue(m_lineQueue);
    m_lineQueue = nullptr;
    for (auto [portrait, path] : {std::pair{m_leftPortrait, &leftPortrait}, {m_rightPortrait, &rightPortrait}}) {
        if (!portrait) continue;
        if (path->empty())
            portrait->SetVisible(false);
        else
            portrait->SetTexture(*path);
    }
}

std::u16string CDialogWindow::LookUp(const std::string& textId) const {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    // Without a string table the id itself becomes the text, so the line is queued in either case.
    if (strings) return strings->GetText(textId);
    QVX::SEngineServices::ReportMissing("string table", "dialogue lines show their ids");
    return QVX::Utf8ToUtf16(textId);
}

void CDialogWindow::AddRemark(bool left, const std::string& textId, float seconds, const std::string& speakerPortrait) {
    AddRemarkWithOppositeChange(left, textId, seconds, speakerPortrait, "");
}

void CDialogWindow::AddRemarkWithOppositeChange(bool left, const std::string& textId, float seconds,
                                                const std::string& speakerPortrait,
                                                const std::string& oppositePortrait) {
    SDialogRemark remark;
    remark.speakerPortrait = speakerPortrait;
    remark.oppositePortrait = oppositePortrait;
    remark.left = left;
    remark.text = LookUp(textId);
    remark.seconds = seconds;
    m_remarks.push_back(std::move(remark));
}

void CDialogWindow::ChangePortrait(ui::CImageWidget* portrait, ui::CImageWidget* overlay, const std::string& path,
                                   helpers::CActionQueue*& slot) {
    if (path.empty() || !portrait) return;
    // Finishes the fade this slot still runs, so that its callback cannot put an older picture
    // over the new one later.
    StopQueue(slot);
    if (!overlay) {
        portrait->SetTexture(path);
        return;
    }
    SetAlpha(overlay, 0);
    overlay->SetTexture(path);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CShowAction::Create(overlay, kFadeEasing, kFadeSeconds, kFadeDelaySeconds));
    queue->AddAction(helpers::CHideAction::Create(portrait, kFadeEasing, kFadeSeconds, kThenNext));
    queue->AddAction(helpers::CCallbackAction::Create([portrait, overlay, path, queue, &slot] {
        portrait->SetTexture(path);
        SetAlpha(portrait, 255);
        overlay->SetVisible(false);
        // Cleared just when it still names this queue, so that a newer one is not forgotten.
        if (slot == queue) slot = nullptr;
        queue->Destroy();
    }));
    slot = queue;
    AddChild(queue);
}

// Builds one line as a queue: slide down, stay, slide up, callback. A line of 2 seconds takes
// about 2.6 with its two slides of 0.3.
void CDialogWindow::ShowNextRemark() {
    m_lineQueue = nullptr;
    if (m_remarks.empty()) {
        Hide();
        return;
    }
    const SDialogRemark remark = std::move(m_remarks.front());
    m_remarks.pop_front();
    const bool left = remark.left;
    ui::CBaseWidget* bubble = GetBubble(left);
    const Vector home = GetBubbleHome(left);
    if (ui::CTextWidget* text = GetText(left)) text->SetText(remark.text);
    if (bubble) {
        // Starts from the recorded home and not from where the bubble happens to be, so a line cut
        // short does not shift the next one.
        bubble->SetPosition(Raised(home, bubble));
        bubble->SetVisible(true);
    }
    ChangePortrait(GetPortrait(left), GetOverlay(left), remark.speakerPortrait, m_speakerQueue);
    ChangePortrait(GetPortrait(!left), GetOverlay(!left), remark.oppositePortrait, m_oppositeQueue);

    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    // Without a bubble both slides are left out, but the sleep still gives the line its time.
    if (bubble) queue->AddAction(new helpers::CMoveToAction(kSlideSeconds, bubble, home, kLinearEasing, kThenNext));
    queue->AddAction(helpers::CSleepAction::Create(remark.seconds));
    if (bubble)
        queue->AddAction(new helpers::CMoveToAction(kSlideSeconds, bubble, Raised(home, bubble), kLinearEasing, kThenNext));
    queue->AddAction(helpers::CCallbackAction::Create([this, queue] {
        queue->Destroy();
        // A new dialogue let go of this line already.
        if (m_lineQueue != queue) return;
        ShowNextRemark();
    }));
    // The end callback goes on to the next line only if it finds its own queue here.
    m_lineQueue = queue;
    AddChild(queue);
}

ui::ReturnCodes CDialogWindow::OnMouseUp(const Vector& point, int button) {
    // The picture changes are stopped before the line. Stopping the line starts the next one,
    // which puts its own cross-fades into the same two slots; in the other order those would be
    // cut off at once. While the window is still opening no line runs, and a click skips nothing.
    StopPortraitQueues();
    StopQueue(m_lineQueue);
    return CWindowWidget::OnMouseUp(point, button);
}
