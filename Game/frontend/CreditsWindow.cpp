/*
 * Runs a window whose two animations renew themselves while it is open. OnShow drops the action
 * queues of an earlier showing, starts the scroll and draws the first pictures; the scroll queue
 * repeats by itself, while each slideshow step ends by calling ShowNextPictures, which builds the
 * next queue. Init has to come first, as it finds the scroll box and picture groups and counts the
 * pictures the draws rely on. Closing saves the profile, takes the window off its parent and then
 * runs the close callback; the window object itself is kept for the next showing.
 */
#include "frontend/CreditsWindow.h"

#include <string>
#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr int32_t kFadeEasing = 18;
// Pause at the head of each slideshow step, before its fades.
constexpr float kSlideLead = 0.2f;
// The second picture follows the first by a moment.
constexpr float kSecondPictureDelay = 0.13f;

// Clears the alpha as well as the visible flag, so that a later show fade starts from full
// transparency instead of from what an earlier fade left.
void SetPictureHidden(ui::CBaseWidget* picture) {
    QVX::Color color = picture->GetColor();
    color.SetA(0);
    picture->SetColor(color, false);
    picture->SetVisible(false);
}

}  // namespace

CCreditsWindow* CCreditsWindow::Create() { return CreateWidget<CCreditsWindow>(); }

CCreditsWindow* CCreditsWindow::s_instance = nullptr;

CCreditsWindow* CCreditsWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CCreditsWindow::ReleaseShared() {
    // The pointer is emptied before the window is destroyed, so the next GetInstance makes a new
    // window; with no window yet this does nothing.
    if (CCreditsWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CCreditsWindow::~CCreditsWindow() {
    // Covers a window destroyed by another way than ReleaseShared: GetInstance would otherwise
    // hand out a dangling pointer. Another instance's end leaves the shared one alone.
    if (s_instance == this) s_instance = nullptr;
}

void CCreditsWindow::Init() {
    m_finalMessage = false;
    InitPersistentLayout(kLayout);
    m_scrollBox = GetChildByTag(kScrollTag, true);
    m_groupA = GetChildByTag(kGroupATag, true);
    m_groupB = GetChildByTag(kGroupBTag, true);
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseTag, true)))
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    else
        QVX::GetLog().WriteError(std::string("Credits: '") + kLayout +
                                 "' has no close button 400; only Escape closes them");
    // Counted once here and used for every draw; a missing group counts as empty, which
    // RandomPicture answers with null.
    m_countA = m_groupA ? static_cast<int>(m_groupA->GetChildren().size()) : 0;
    m_countB = m_groupB ? static_cast<int>(m_groupB->GetChildren().size()) : 0;
    // Drawing from an empty group would divide by zero, and an empty box has no end to scroll to.
    if (m_countA == 0)
        QVX::GetLog().WriteError(std::string("Credits: '") + kLayout +
                                 "' has no pictures in group 301; that slideshow is left out");
    if (m_countB == 0)
        QVX::GetLog().WriteError(std::string("Credits: '") + kLayout +
                                 "' has no pictures in group 302; that slideshow is left out");
    if (!m_scrollBox || m_scrollBox->GetChildren().empty())
        QVX::GetLog().WriteError(std::string("Credits: '") + kLayout +
                                 "' has no entries in scroll box 300; the credits do not scroll");
    m_closeCallback = nullptr;
    m_scrollQueue = nullptr;
    m_slideQueue = nullptr;
    m_shownA = nullptr;
    m_shownB = nullptr;
}

void CCreditsWindow::OnRenderChange(QVX::RenderChangeType type) {
    CWindowWidget::OnRenderChange(type);
    if (type != QVX::RENDER_CHANGE_AFTER) return;
    const QVX::Vector* canvas = QVX::SEngineServices::Get().canvasSize;
    if (!canvas) {
        QVX::SEngineServices::ReportMissing("canvas size", "credits not resized");
        return;
    }
    SetSize(*canvas);
    if (m_groupA) m_groupA->SetSize(*canvas);
    if (m_groupB) m_groupB->SetSize(*canvas);
}

void CCreditsWindow::OnShow() {
    if (auto* notice = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kNoticeTag, true))) {
        std::string text;
        if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString(kNoticeKey, text);
        notice->SetText(QVX::Utf8ToUtf16(text));
    }
    // Queues of an earlier showing must go before new ones start, or two scrolls would move the
    // same box at once.
    if (m_scrollQueue) m_scrollQueue->Destroy();
    if (m_slideQueue) m_slideQueue->Destroy();
    m_scrollQueue = nullptr;
    m_slideQueue = nullptr;
    StartScroll();
    for (ui::CBaseWidget* group : {m_groupA, m_groupB})
        if (group)
            for (ui::CBaseWidget* picture : group->GetChildren()) SetPictureHidden(picture);
    // Every picture has just been hidden, so the first step must find no previous pair to fade
    // out.
    m_shownA = nullptr;
    m_shownB = nullptr;
    ShowNextPictures();
}

void CCreditsWindow::StartScroll() {
    if (!m_scrollBox || m_scrollBox->GetChildren().empty()) return;
    // The entries need not be in order, so the one with the greatest y is searched for; the scroll
    // has to carry its lower edge past the top.
    const ui::CBaseWidget* lowest = m_scrollBox->GetChildren().front();
    for (const ui::CBaseWidget* entry : m_scrollBox->GetChildren())
        if (entry->GetPosition().y > lowest->GetPosition().y) lowest = entry;
    // With the lowest entry at y 1500 and 36 high, the distance is 36 + 1500 + 768 = 2304 and the
    // time 2304 / 768 * 30 = 90 seconds. The box then goes from y 768 to -1536, and the speed
    // stays the same however long the credits are.
    const float distance = lowest->GetSize().y + lowest->GetPosition().y + kCanvasHeight;
    const float duration = distance / kCanvasHeight * kScrollSeconds;
    ui::CBaseWidget* box = m_scrollBox;
    m_scrollQueue = helpers::CActionQueue::Create();
    // The move is relative, so each round first puts the box back just below the canvas; without
    // this a repeat would go on from where the last one ended.
    m_scrollQueue->AddAction(
        helpers::CCallbackAction::Create([box] { box->SetPosition(QVX::Vector(0.0f, kCanvasHeight, 0.0f)); }));
    m_scrollQueue->AddAction(new helpers::CMoveByAction(duration, box, QVX::Vector(0.0f, -distance, 0.0f), 0, -1.0f));
    m_scrollQueue->SetRepeatType(helpers::RepeatType_Unlimited, -1);
    AddChild(m_scrollQueue);
}

// The remainder keeps the index below count: a draw of 10 among 4 pictures gives index 2. The
// count must be tested first, since a remainder by zero is undefined.
ui::CBaseWidget* CCreditsWindow::RandomPicture(ui::CBaseWidget* group, int count) {
    if (!group || count <= 0) return nullptr;
    const auto& pictures = group->GetChildren();
    const size_t index = static_cast<size_t>(QVX::Rand15() % count);
    // A group that lost children since Init draws among those it still has.
    return index < pictures.size() ? pictures[index] : (pictures.empty() ? nullptr : pictures.back());
}

// One step of the endless slideshow: draws a pair, queues its fades and the wait, and ends with a
// callback into this method. The previous pair is remembered in m_shownA and m_shownB, which may
// be null when a group is empty.
void CCreditsWindow::ShowNextPictures() {
    ui::CBaseWidget* a = RandomPicture(m_groupA, m_countA);
    ui::CBaseWidget* b = RandomPicture(m_groupB, m_countB);
    // The step that called this has run its course; left in place, every step would leave one.
    if (m_slideQueue) m_slideQueue->Destroy();
    m_slideQueue = nullptr;
    // With no picture in either group the chain ends here, and no queue is left behind.
    if (!a && !b) return;
    m_slideQueue = helpers::CActionQueue::Create();
    helpers::CHideAction* hideA = nullptr;
    helpers::CHideAction* hideB = nullptr;
    // The draw may give the picture that is already up; hiding it would then undo its own show, so
    // only a different one is faded out. The hide actions take the old pointers here, before they
    // are overwritten below.
    if (m_shownA && m_shownA != a) hideA = helpers::CHideAction::Create(m_shownA, kFadeEasing, kFadeSeconds, 0.0f);
    if (m_shownB && m_shownB != b) hideB = helpers::CHideAction::Create(m_shownB, kFadeEasing, kFadeSeconds, 0.0f);
    m_slideQueue->AddAction(helpers::CSleepAction::Create(kSlideLead));
    if (a) m_slideQueue->AddAction(helpers::CShowAction::Create(a, kFadeEasing, kFadeSeconds, 0.0f));
    if (b) m_slideQueue->AddAction(helpers::CShowAction::Create(b, kFadeEasing, kFadeSeconds, kSecondPictureDelay));
    if (hideA) m_slideQueue->AddAction(hideA);
    if (hideB) m_slideQueue->AddAction(hideB);
    m_slideQueue->AddAction(helpers::CSleepAction::Create(kPictureSeconds));
    m_slideQueue->AddAction(helpers::CCallbackAction::Create([this] { ShowNextPictures(); }));
    m_shownA = a;
    m_shownB = b;
    AddChild(m_slideQueue);
}

// Makes the window opaque and full size at once. As no animation will report its end, OnShown is
// called from here; without that call the closing message would not appear.
void CCreditsWindow::PlayShowAnimation() {
    QVX::Color color = GetColor();
    color.SetA(255);
    SetColor(color, false);
    SetScaleOne(1.0f);
    OnShown();
}

void CCreditsWindow::OnShown() {
    if (!m_finalMessage) return;
    // Cleared before the dialog opens, so the message comes once for each SetFinalMessage(true).
    m_finalMessage = false;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    dialog->SetButtons(0, {}, {});
    dialog->SetTexts("lux_unlock_title", "lux_unlock_description");
    dialog->ShowIn(this);
}

void CCreditsWindow::OnHidden() {
    if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
    // Moved out and emptied before the call, so it runs once and may itself set a new callback for
    // the next closing. It comes last, when the profile is saved and the window is off its parent.
    Callback callback = std::move(m_closeCallback);
    m_closeCallback = nullptr;
    if (callback) callback();
}
