#include "helpers/ActionQueue.h"

#include <algorithm>

#include "core/Logger.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

namespace {

bool Erase(std::deque<CBaseAction*>& list, CBaseAction* action) {
    auto it = std::find(list.begin(), list.end(), action);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

CActionQueue* CActionQueue::Create() { return CreateWidget<CActionQueue>(); }

CActionQueue::~CActionQueue() {
    for (CBaseAction* action : m_repeat) delete action;
    for (CBaseAction* action : m_doomed) delete action;
}

void CActionQueue::Init() {
    CBaseWidget::Init();
    m_repeatType = RepeatType_None;
    m_repeatCount = 0;
}

void CActionQueue::AddAction(CBaseAction* action) {
    if (!action) {
        GetLog().WriteError("Action is nullptr!");
        return;
    }
    // Owned twice would mean deleted twice.
    if (action->HasOwner()) {
        GetLog().WriteError(action->m_owner ? "Action is already in a queue!" : "Action is already held by a widget!");
        return;
    }
    action->m_owner = this;
    m_pending.push_back(action);
    m_repeat.push_back(action);
}

void CActionQueue::SetRepeatType(int32_t type, int32_t count) {
    m_repeatType = type;
    m_repeatCount = count;
}

void CActionQueue::Stop() {
    ++m_busy;
    // Finish may run a callback that adds actions or stops the queue again; take the front anew each time.
    while (!m_pending.empty()) {
        CBaseAction* action = m_pending.front();
        action->Finish();
        DestroyAction(action);
    }
    EndBusy();
}

CActionQueue* CActionQueue::SkipAction() {
    if (m_pending.empty()) return nullptr;
    ++m_busy;
    CBaseAction* action = m_pending.front();
    action->Finish();
    DestroyAction(action);
    const bool remain = !m_pending.empty();
    EndBusy();
    if (remain) return this;
    FinishQueue();
    return nullptr;
}

void CActionQueue::DestroyAction(CBaseAction* action) {
    Erase(m_pending, action);
    // Already gone when a callback inside Finish destroyed it first.
    if (!Erase(m_repeat, action)) return;
    ++m_removals;
    if (m_busy > 0)
        m_doomed.push_back(action);
    else
        delete action;
}

void CActionQueue::EndBusy() {
    if (--m_busy > 0) return;
    std::vector<CBaseAction*> doomed;
    doomed.swap(m_doomed);
    for (CBaseAction* action : doomed) delete action;
}

ui::ReturnCodes CActionQueue::Update(float seconds) {
    // A paused or finished queue holds its actions where they are.
    if (!IsUpdatable()) return ui::ReturnCodes_Ignored;
    const ui::ReturnCodes children = CBaseWidget::Update(seconds);
    if (children > ui::ReturnCodes_Ignored) return children;
    ++m_busy;
    // Removing an ended action with no delay walks again at once; the children are not updated again.
    while (Walk(seconds) == EWalk::Again) {
    }
    EndBusy();
    return ui::ReturnCodes_NotHandled;
}

CActionQueue::EWalk CActionQueue::Walk(float dt) {
    if (m_pending.empty()) {
        // Refilled actions start on the next frame.
        ApplyEndOfList();
        return EWalk::Done;
    }
    // By index, so actions that a callback appends are reached; any removal by a callback ends the walk.
    const uint32_t removals = m_removals;
    auto changed = [&] { return m_removals != removals; };

    size_t index = 0;
    CBaseAction* action = m_pending[0];
    if (!action->m_started) {
        action->Start();
        if (changed()) return EWalk::Done;
    }
    bool walked = false;
    for (;;) {
        if (!action->m_delayPassed && action->m_delay != 0.0f) {
            if (walked) return EWalk::Done;
            action->AdvanceDelayTimer(dt);
            action->Update(dt);
            return EWalk::Done;
        }
        walked = true;
        if (action->IsEnded()) return RemoveEnded(index);
        action->AdvanceDelayTimer(dt);
        action->Update(dt);
        if (changed()) return EWalk::Done;

        if (++index >= m_pending.size()) return EWalk::Done;
        action = m_pending[index];
        if (!action->m_started) {
            action->Start();
            if (changed()) return EWalk::Done;
        }
        // Delay 0 or passed: it runs beside the actions before it.
        if (action->m_delayPassed || action->m_delay == 0.0f) continue;
        // Otherwise it runs once; when its delay has just passed it is taken again and the walk goes on.
        action->AdvanceDelayTimer(dt);
        action->Update(dt);
        if (changed()) return EWalk::Done;
    }
}

CActionQueue::EWalk CActionQueue::RemoveEnded(size_t index) {
    const bool noDelay = m_pending[index]->m_delay == 0.0f;
    // It stays in the repeat list, which owns it.
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(index));
    return !m_pending.empty() && noDelay ? EWalk::Again : EWalk::Done;
}

void CActionQueue::ApplyEndOfList() {
    switch (m_repeatType) {
        case RepeatType_Unlimited: Refill(false); return;
        case RepeatType_PingPong: Refill(true); return;
        case RepeatType_Count:
        case RepeatType_PingPongCount:
            if (m_repeatCount == 0) break;
            // A negative count never reaches 0; it is left alone so it cannot overflow.
            if (m_repeatCount > 0) --m_repeatCount;
            Refill(m_repeatType == RepeatType_PingPongCount);
            return;
        default: break;
    }
    FinishQueue();
}

void CActionQueue::Refill(bool reversed) {
    m_pending.assign(m_repeat.begin(), m_repeat.end());
    if (reversed) std::reverse(m_pending.begin(), m_pending.end());
    for (CBaseAction* action : m_pending) action->Reset();
}

void CActionQueue::FinishQueue() {
    SetDisabled(true);
    SetUpdatable(false);
}

}  // namespace QVX::stratum::helpers
