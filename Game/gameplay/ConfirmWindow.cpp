/*
 * Runs a shared dialog with either an OK button or a yes and no pair, and answers through
 * callbacks once it has hidden. A use is a fixed sequence: SetButtons, then a text setter, then a
 * show call. SetButtons on a busy dialog queues a request, and while requests wait, the later
 * calls fill in the newest one instead of the live dialog. OnHidden runs the callback for the
 * pressed button and then lets ShowWaiting apply the queue, oldest first.
 */
#include "gameplay/ConfirmWindow.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CTextWidget;

namespace {

constexpr float kTextScale = 0.9f;
// A message wider than the box takes this share of the box's width.
constexpr float kFittedShare = 0.8f;

CConfirmWindow* g_shared = nullptr;

}  // namespace

CConfirmWindow* CConfirmWindow::Create() { return CreateWidget<CConfirmWindow>(); }

CConfirmWindow* CConfirmWindow::GetShared() {
    if (!g_shared) g_shared = Create();
    return g_shared;
}

void CConfirmWindow::ReleaseShared() {
    if (CConfirmWindow* shared = std::exchange(g_shared, nullptr)) shared->DestroyPersistent();
}

CConfirmWindow::~CConfirmWindow() {
    if (g_shared == this) g_shared = nullptr;
}

// Looks the widget up afresh at each call and may return null, which callers have to check. Only a
// required part is reported when absent.
CBaseWidget* CConfirmWindow::Part(int tag, bool required) {
    CBaseWidget* part = GetChildByTag(tag, true);
    if (!part && required)
        QVX::GetLog().WriteError(std::string(kLayout) + " has no widget with tag " + std::to_string(tag) +
                                 "; the dialog goes without it");
    return part;
}

void CConfirmWindow::Init() {
    InitPersistentLayout(kLayout);
    m_pressedTag = -1;
    m_first = nullptr;
    for (int tag : {kOkTag, kYesTag, kNoTag}) {
        auto* button = dynamic_cast<CButtonWidget*>(Part(tag, true));
        if (!button) continue;
        button->SetCallback([this](CBaseWidget* clicked, QVX::stratum::ui::CButtonWidget_EventType type) {
            if (type == QVX::stratum::ui::ButtonEvent_Clicked) OnButton(clicked);
        });
    }
}

// Only notes the answer and starts the closing. The callback waits for OnHidden, when the dialog
// is off the screen and can be set up again.
void CConfirmWindow::OnButton(CBaseWidget* button) {
    m_pressedTag = button->GetTag();
    Hide();
}

// The first callback answers OK or yes; the second answers no, or a closing without a button.
void CConfirmWindow::SetButtons(int mode, Callback first, Callback second) {
    if (IsBusy()) {
        SRequest request;
        request.mode = mode;
        request.first = std::move(first);
        request.second = std::move(second);
        m_waiting.push_back(std::move(request));
        return;
    }
    ApplyButtons(mode, std::move(first), std::move(second));
}

void CConfirmWindow::ApplyButtons(int mode, Callback first, Callback second) {
    m_pressedTag = -1;
    m_mode = mode;
    for (int tag : {kOkTag, kYesTag, kNoTag}) {
        // Mode 0 shows OK alone, mode 1 shows yes and no, and another value shows no button at
        // all.
        const bool on = (mode == 0 && tag == kOkTag) || (mode == 1 && tag != kOkTag);
        if (CBaseWidget* button = Part(tag, true)) {
            button->SetVisible(on);
            button->SetDisabled(!on);
        }
        // Caption tags follow the same order as the button tags, so a button's offset from kOkTag
        // also finds its caption. A layout may leave captions out, hence no report.
        if (CBaseWidget* caption = Part(tag - kOkTag + kOkCaptionTag, false)) caption->SetVisible(on);
    }
    m_first = std::move(first);
    m_second = std::move(second);
}

void CConfirmWindow::SetTexts(const std::string& titleId, const std::string& textId) {
    // The test is the queue, not IsBusy: with nothing waiting, the texts go straight to the
    // dialog, even one on the screen. This is why SetButtons has to come first, as it alone
    // creates the request filled in here.
    if (!m_waiting.empty()) {
        SRequest& request = m_waiting.back();
        request.texts = ETexts::Ids;
        request.titleId = titleId;
        request.textId = textId;
        return;
    }
    ApplyTexts(titleId, textId);
}

void CConfirmWindow::ApplyTexts(const std::string& titleId, const std::string& textId) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    // Without the table the dialog keeps the texts it had.
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "dialog texts '" + titleId + "' and '" + textId +
                                                                "' not shown");
        return;
    }
    if (auto* title = dynamic_cast<CTextWidget*>(Part(kTitleTag, true))) title->SetText(strings->GetText(titleId));
    if (auto* text = dynamic_cast<CTextWidget*>(Part(kTextTag, true))) {
        text->SetText(strings->GetText(textId));
        text->SetScaleOne(kTextScale);
    }
}

void CConfirmWindow::SetTextsFitted(const std::u16string& title, const std::u16string& text) {
    if (!m_waiting.empty()) {
        SRequest& request = m_waiting.back();
        request.texts = ETexts::Fitted;
        request.title = title;
        request.text = text;
        return;
    }
    ApplyTextsFitted(title, text);
}

void CConfirmWindow::ApplyTextsFitted(const std::u16string& title, const std::u16string& text) {
    if (auto* titleWidget = dynamic_cast<CTextWidget*>(Part(kTitleTag, true))) titleWidget->SetText(title);
    auto* textWidget = dynamic_cast<CTextWidget*>(Part(kTextTag, true));
    if (!textWidget) return;
    textWidget->SetText(text);
    // Measured after SetText, so the width is that of the new message.
    const float textWidth = textWidget->GetSize().x;
    CBaseWidget* box = Part(kBoxTag, true);
    // A message 500 wide in a box 400 wide gets 0.8 * 400 / 500 = 0.64, which brings it to 320.
    // One exactly as wide as the box still gets the plain scale.
    const float boxWidth = box ? box->GetSize().x : 0.0f;
    // Without a box there is nothing to fit into: the plain scale.
    if (box && textWidth > boxWidth)
        textWidget->SetScaleOne(kFittedShare * boxWidth / textWidth);
    else
        textWidget->SetScaleOne(kTextScale);
}

void CConfirmWindow::ShowRaised() {
    if (!m_waiting.empty()) {
        m_waiting.back().show = EShow::Raised;
        return;
    }
    ApplyShowRaised();
}

void CConfirmWindow::ApplyShowRaised() {
    CBaseWidget* root = QVX::stratum::managers::CScenesManager::GetInstance().GetRoot();
    if (!root) {
        QVX::GetLog().WriteError("the scenes manager has no root yet; the dialog is not shown");
        return;
    }
    // A dialog already under the root stays there; otherwise it leaves its old parent before
    // joining the new one, so it never hangs under two.
    if (GetParent() != root) {
        if (GetParent()) GetParent()->RemoveChild(this);
        root->AddChild(this);
    }
    BringToFront();
    SetLayer(kRaisedLayer);
    // Sorting comes after SetLayer so that it works with the layer just set.
    if (CBaseWidget* parent = GetParent(); parent && parent->GetSortMode() == 1) parent->SortChildren(this);
    Show();
}

void CConfirmWindow::ShowIn(CBaseWidget* parent) {
    if (!m_waiting.empty()) {
        m_waiting.back().show = EShow::InParent;
        m_waiting.back().parent = parent;
        // The parent may be destroyed while the request waits, and its address may even be used
        // again. The serial taken now lets ShowWaiting tell without touching the pointer whether
        // it still means the same widget.
        m_waiting.back().parentSerial = QVX::stratum::managers::CWidgetRegistry::GetInstance().GetSerial(parent);
        return;
    }
    ApplyShowIn(parent);
}

// Unlike the raised form, this leaves the layer and the order among the parent's children alone.
void CConfirmWindow::ApplyShowIn(CBaseWidget* parent) {
    if (!parent) {
        QVX::GetLog().WriteError("the dialog was given no parent to show in; it is not shown");
        return;
    }
    if (GetParent() != parent) {
        if (GetParent()) GetParent()->RemoveChild(this);
        parent->AddChild(this);
    }
    Show();
}

void CConfirmWindow::OnShow() {
    m_hiding = false;
    // Only a button of this showing answers it.
    m_pressedTag = -1;
}

// The flag stays set from the start of hiding until OnHidden or a new showing clears it.
void CConfirmWindow::OnHide() { m_hiding = true; }

void CConfirmWindow::OnHidden() {
    m_hiding = false;
    // Everything of this use is cleared first: the callback may set the dialog up again, and
    // no callback of this use may fire at a later close.
    Callback run;
    // OK and yes share the first callback. No and -1, which means closed without a button, share
    // the second, so a dialog closed in another way counts as declined.
    if (m_pressedTag == kOkTag || m_pressedTag == kYesTag)
        run = std::move(m_first);
    else if (m_pressedTag == kNoTag || m_pressedTag == -1)
        run = std::move(m_second);
    m_pressedTag = -1;
    m_first = nullptr;
    m_second = nullptr;
    // Detached before the callback runs: a callback that shows the dialog again gives it a parent,
    // and a removal afterwards would undo that.
    if (CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
    // The callback was moved to a local, so it can replace m_first and m_second while it is still
    // running.
    if (run) run();
    ShowWaiting();
}

void CConfirmWindow::ShowWaiting() {
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // A request that ends up not shown leaves the dialog free, so the next one follows in the same
    // pass. Once the dialog is busy, the rest wait for the next OnHidden.
    while (!IsBusy() && !m_waiting.empty()) {
        // Moved out and popped before use, so the request stays intact if the queue changes while
        // it is applied.
        SRequest request = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The Apply forms are needed here: while others still wait, SetTexts and the show calls
        // would write into the newest waiting request instead of the dialog.
        ApplyButtons(request.mode, std::move(request.first), std::move(request.second));
        if (request.texts == ETexts::Ids) ApplyTexts(request.titleId, request.textId);
        if (request.texts == ETexts::Fitted) ApplyTextsFitted(request.title, request.text);
        if (request.show == EShow::Raised) ApplyShowRaised();
        if (request.show == EShow::InParent) {
            // The screen that asked may have gone while its question waited.
            if (request.parentSerial != 0 && registry.GetSerial(request.parent) == request.parentSerial)
                ApplyShowIn(request.parent);
            else
                QVX::GetLog().WriteError("the screen a waiting question belonged to has gone; it is dropped");
        }
    }
}
