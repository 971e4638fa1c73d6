/*
 * Switches a mark between two looks and ends it with a fade. Init finds the looks in the layout
 * and starts their bob; ShowLook then keeps their visibility and m_ready in step for the three
 * setters. SetComplete raises m_complete, which those setters test first, and gives the looks to a
 * closing queue. A part the layout lacks stays null and is checked before use.
 */
#include "gameplay/QuestMark.h"

#include "core/Logger.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ScaleByAction.h"
#include "particles/EmmiterWidget.h"

namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

CQuestMark* CQuestMark::Create() { return CreateWidget<CQuestMark>(); }

void CQuestMark::Init() {
    CBaseWidget::Init();
    LoadFromXML(kLayoutPath);
    m_waitingLook = GetChildByTag(kWaitingLookTag, false);
    m_readyLook = GetChildByTag(kReadyLookTag, false);
    m_burst = dynamic_cast<QVX::stratum::particles::CEmmiterWidget*>(GetChildByTag(kBurstTag, false));
    // A mark with no children at all gets no message here; this one is for a layout that loaded
    // without one of its parts.
    if (!GetChildren().empty() && (!m_waitingLook || !m_readyLook || !m_burst))
        QVX::GetLog().WriteError(std::string("Quest mark: '") + kLayoutPath +
                                 "' lacks a look (100, 101) or the burst (102); the mark shows without it");
    // The starting state is read from the layout. With both looks visible the mark counts as
    // waiting, so the first SetReady still switches and bursts.
    m_ready = m_readyLook && m_readyLook->IsVisible() && !(m_waitingLook && m_waitingLook->IsVisible());
    m_complete = false;

    // Needs both looks; with one missing the other stands still.
    if (m_waitingLook && m_readyLook) {
        helpers::CActionQueue* bob = helpers::CActionQueue::Create();
        // Each look moves by -10 and then by +10, so a pass ends where it began and endless
        // repeats do not drift.
        for (const float dy : {-kBobHeight, kBobHeight}) {
            bob->AddAction(new helpers::CMoveByAction(kBobSeconds, m_waitingLook, Vector(0.0f, dy, 0.0f), kEasing, 0.0f));
            bob->AddAction(new helpers::CMoveByAction(kBobSeconds, m_readyLook, Vector(0.0f, dy, 0.0f), kEasing, -1.0f));
        }
        bob->SetRepeatType(helpers::RepeatType_Unlimited, 0);
        AddChild(bob);
    }
}

void CQuestMark::ShowLook(bool ready) {
    if (m_waitingLook) m_waitingLook->SetVisible(!ready);
    if (m_readyLook) m_readyLook->SetVisible(ready);
    m_ready = ready;
}

void CQuestMark::SetReady() {
    if (m_complete || m_ready) return;
    ShowLook(true);
    if (!m_burst) return;
    // The bob moves the look but not the burst, so the burst is brought to where the look is now.
    if (m_readyLook) m_burst->SetPosition(m_readyLook->GetPosition());
    m_burst->Emit(0.0f, m_burst->GetCount());
}

void CQuestMark::SetUnready() {
    if (m_complete) return;
    ShowLook(false);
    SetDisabled(false);
    SetVisible(true);
    SetUpdatable(true);
}

void CQuestMark::SetInstantReady() {
    if (m_complete) return;
    // Sets m_ready as well, so a SetReady that follows returns early and makes no burst.
    ShowLook(true);
}

void CQuestMark::SetComplete() {
    // From here on the setters return at once, so none of them can bring a look back while it
    // fades.
    m_complete = true;
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    const Vector shrink(kCompleteScale, kCompleteScale, 0.0f);
    for (CBaseWidget* look : {m_waitingLook, m_readyLook}) {
        if (!look) continue;
        queue->AddAction(helpers::CHideAction::Create(look, kEasing, kCompleteSeconds, 0.0f));
        queue->AddAction(
            helpers::CScaleByAction::Create(look, kEasing, kCompleteSeconds, shrink, look == m_readyLook ? -1.0f : 0.0f));
    }
    AddChild(queue);
}
