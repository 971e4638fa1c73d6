#pragma once
#include <deque>
#include <memory>

#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"

// The player's order queue: field objects' clicks and level scripts add orders, which are
// checked, paid for and handed to a free person of the right kind. One for the whole run.
class CGameActionManager {
public:
    // Created, with its marker pools, on first use.
    static CGameActionManager* GetInstance();

    // At each level start: no orders, every marker back in its pool.
    void Reset();
    // True when a new order was queued; false when the click cancelled the object's waiting
    // order, was ignored or was refused.
    bool AddAction(IFieldObject* object, int kind, int performer);
    // Cancels the object's order while nobody has taken it, refunding its cost.
    bool TryRemoveQueued(IFieldObject* object);
    // The order's work has ended: out of the queue, its arrow shrinks away. The record stays
    // valid for whoever still holds it.
    void RemoveAction(SGameAction* action);
    bool HasActionFor(const IFieldObject* object) const;
    // Once a frame: waiting orders go to free persons.
    void Update(float seconds);

    const std::deque<std::shared_ptr<SGameAction>>& GetQueue() const { return m_queue; }

private:
    CGameActionManager() = default;

    std::deque<std::shared_ptr<SGameAction>> m_queue;
};
