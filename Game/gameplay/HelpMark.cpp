/*
 * Keeps the arrow bobbing with an endless queue set up once, and plays a separate one-shot queue
 * for each showing that fades the faded part in and out, then hides the mark. Init has to come
 * before Show, because it finds the part that Show fades.
 */
#include "gameplay/HelpMark.h"

#include "core/Logger.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ShowAction.h"

namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

CHelpMark* CHelpMark::Create() { return CreateWidget<CHelpMark>(); }

void CHelpMark::Init() {
    CBaseWidget::Init();
    LoadFromXML(kLayoutPath);
    m_fadedPart = GetChildByTag(kFadedPartTag, false);
    m_arrow = GetChildByTag(kArrowTag, true);
    if (!GetChildren().empty() && (!m_fadedPart || !m_arrow))
        QVX::GetLog().WriteError(std::string("Help mark: '") + kLayoutPath +
                                 "' lacks the faded part (1000) or the arrow (1001); the mark shows without it");
    if (!m_arrow) return;
    helpers::CActionQueue* bob = helpers::CActionQueue::Create();
    // Moves by -15 and then +15, 0.42 s each, so a round of 0.84 s ends where it began and the
    // endless repeat does not drift.
    for (const float dy : {-kBobHeight, kBobHeight})
        bob->AddAction(new helpers::CMoveByAction(kBobSeconds, m_arrow, Vector(0.0f, dy, 0.0f), kEasing, -1.0f));
    bob->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    AddChild(bob);
}

void CHelpMark::Show() {
    // Visibility doubles as the running flag: the closing callback clears it, so a call during a
    // showing adds no second queue.
    if (IsVisible()) return;
    SetVisible(true);
    SetUpdatable(true);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    if (m_fadedPart) {
        m_fadedPart->SetOpacity(0.0f);
        queue->AddAction(helpers::CShowAction::Create(m_fadedPart, kEasing, kFadeSeconds, kShownSeconds));
        queue->AddAction(helpers::CHideAction::Create(m_fadedPart, kEasing, kFadeSeconds, -1.0f));
    }
    queue->AddAction(helpers::CCallbackAction::Create([this, queue] {
        SetVisible(false);
        SetUpdatable(false);
        // Done: left in place, every showing would leave a dead queue behind.
        queue->Destroy();
    }));
    AddChild(queue);
}
