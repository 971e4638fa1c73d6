#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/Vector.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"

class CField;
class IInfoPanelLines;
class IFieldPerson;
struct SGamePoint;

namespace QVX::stratum::ui {
class CImageWidget;
}

// One pooled marker and whether it is free to take.
struct SMarkerSlot {
    QVX::stratum::ui::CImageWidget* widget = nullptr;
    bool free = true;
};

// The player's order queue: field objects' clicks and level scripts add orders, which are
// checked, paid for and handed to a free person of the right kind. One for the whole run.
class CGameActionManager {
public:
    // Who carries an order out.
    enum EActionPerformer : int32_t { Performer_Worker = 0, Performer_Hero = 1, Performer_Companion = 2, Performer_Master = 3 };
    // Why an order was refused; ShowError's codes.
    enum ERefusal : int32_t {
        Refusal_NoRoute = 0,
        Refusal_Cost = 1,
        Refusal_NoFreeWorker = 2,
        Refusal_HeroBusy = 3,
        Refusal_CompanionBusy = 4,
        Refusal_NoCompanion = 5,
        Refusal_GuardOnRoad = 6,
        Refusal_MasterBusy = 7,
        Refusal_NoMaster = 8,
    };
    static constexpr int kArrowCount = 50;
    static constexpr int kRouteMarkerCount = 300;
    static constexpr const char* kArrowImage = "images/hud/arrow_apply.png";
    static constexpr const char* kRouteMarkerImage = "images/hud/wrong_point.png";
    // Kinds whose arrow rides on the post's guard or mummy.
    static constexpr int32_t kGuardPostKind = 15;
    static constexpr int32_t kMummyPostKind = 16;

    // Created, with its marker pools, on first use.
    static CGameActionManager* GetInstance();

    // At each level start: no orders, every marker back in its pool.
    void Reset();
    // True when a new order was queued; false when the click cancelled the object's waiting
    // order, was ignored or was refused.
    bool AddAction(IFieldObject* object, int kind, int performer);
    // Cancels the object's order while nobody has taken it, refunding its cost. True when the
    // object had a queued order (cancelled, or left alone because a person holds it).
    bool TryRemoveQueued(IFieldObject* object);
    // The order's work has ended: out of the queue, its arrow shrinks away. The record stays
    // valid for whoever still holds it.
    void RemoveAction(SGameAction* action);
    bool HasActionFor(const IFieldObject* object) const;
    // Once a frame: waiting orders go to free persons.
    void Update(float seconds);

    const std::deque<std::shared_ptr<SGameAction>>& GetQueue() const { return m_queue; }

    // The route from the start to the object's point into `route`; true when there is a free
    // one (or the start is the object's point) and the search met no blocker.
    bool CheckPath(CField& field, const SGamePoint& start, IFieldObject& object, std::vector<int32_t>& route);
    // Draws the last search's blocked route and shakes its blocker; nothing without a blocker.
    void ShowRoute();
    // The refusal's message in the level's info panel and the log, and its
    // sound; 0 to 8. An unpaid cost lists what lacks.
    void ShowError(int code);
    // The not-enough-resources content: the title and one need line of the missing items.
    static void ShowNeeds(IInfoPanelLines& panel, const MissingList& missing);
    // Each hands the oldest waiting order of its performer to its person when that one is free.
    void DispatchWorkers();
    void DispatchHero();
    void DispatchCompanion();
    void DispatchMaster();
    // The person's route to the target; one walking a segment the route starts with goes on along it.
    std::vector<int32_t> RouteToTarget(IFieldPerson& person, IFieldObject& target);

    // The first free arrow, taken; the first one shared (with an error) when all are in use.
    QVX::stratum::ui::CImageWidget* GetFreeArrow();
    // Frees the arrow's slot and takes it off its parent.
    void ReleaseArrow(QVX::stratum::ui::CBaseWidget* arrow);
    const std::vector<SMarkerSlot>& GetArrowSlots() const { return m_arrows; }
    const std::vector<SMarkerSlot>& GetRouteMarkerSlots() const { return m_routeMarkers; }
    // What the last refused cost lacked.
    const MissingList& GetMissing() const { return m_missing; }

    // The job a person of the performer gets for the kind; -1 when that performer has none.
    static int JobFor(int performer, int kind);

private:
    CGameActionManager() = default;
    // The two marker pools; once.
    void Init();
    // Refuses with the code: message, sound, false.
    bool Refuse(int code);
    // The first waiting order of the performer.
    std::shared_ptr<SGameAction> FirstWaiting(int performer) const;
    // Job, order, route and the free flag cleared: the person is on its way.
    void HandOver(const std::shared_ptr<SGameAction>& action, IFieldPerson& person, int job);
    // A queue that fades and shrinks the arrow away and then frees it, on the marker layer.
    void HideArrow(QVX::stratum::ui::CBaseWidget* arrow);
    void PlaceRouteMarker(const QVX::Vector& position, uint32_t color, QVX::stratum::helpers::CActionQueue& grow,
                          QVX::stratum::helpers::CActionQueue& vanish);

    std::deque<std::shared_ptr<SGameAction>> m_queue;
    MissingList m_missing;
    std::vector<SMarkerSlot> m_arrows;
    std::vector<SMarkerSlot> m_routeMarkers;
    // Whether the order being refused searched a route: only then is the last search its own.
    bool m_routeSearched = false;
};
