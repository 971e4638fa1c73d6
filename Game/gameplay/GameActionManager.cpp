#include "gameplay/GameActionManager.h"

#include <algorithm>

CGameActionManager* CGameActionManager::GetInstance() {
    static CGameActionManager* instance = new CGameActionManager();
    return instance;
}

void CGameActionManager::Reset() { m_queue.clear(); }

bool CGameActionManager::AddAction(IFieldObject* object, int kind, int performer) {
    (void)object;
    (void)kind;
    (void)performer;
    return false;
}

bool CGameActionManager::TryRemoveQueued(IFieldObject* object) {
    (void)object;
    return false;
}

void CGameActionManager::RemoveAction(SGameAction* action) {
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [action](const std::shared_ptr<SGameAction>& queued) { return queued.get() == action; }),
                  m_queue.end());
}

bool CGameActionManager::HasActionFor(const IFieldObject* object) const {
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [object](const std::shared_ptr<SGameAction>& queued) { return queued->target == object; });
}

void CGameActionManager::Update(float seconds) { (void)seconds; }
