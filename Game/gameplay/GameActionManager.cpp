/*
 * Accepts orders for objects on the road, charges their cost and holds them in a queue until a
 * fitting person is free. AddAction runs its checks in a fixed order with the payment last, then
 * puts an arrow up and queues the order; Update hands waiting orders over, at most one per
 * performer type and call. An order stays queued after the hand-over, marked as started, until
 * RemoveAction takes it out. Arrows and route markers come from two fixed pools filled by Init, so
 * a slot must be freed before its widget can serve again. A refused order is explained by
 * ShowError, which can also draw the blocked route.
 */
#include "gameplay/GameActionManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameProfile.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/ObjectConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/WidgetRegistry.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CImageWidget;
namespace helpers = QVX::stratum::helpers;

namespace {

// The top byte is alpha. An arrow starts at 0 and is faded in, while a route marker keeps 0xB9
// (185 of 255) and appears by growing.
constexpr uint32_t kArrowStartColor = 0x00FFFFFFu;
constexpr uint32_t kRouteFreeColor = 0xB900FF00u;
constexpr uint32_t kRouteBlockedColor = 0xB9FF0000u;
constexpr float kArrowFadeSeconds = 0.2f;
constexpr float kArrowScale = 0.5f;
constexpr int32_t kArrowLayer = 2;
// A route is sampled about every 15 units, but a sample within 26 of the last marker is skipped.
// On a straight road the sample at 15 is dropped and the one at 30 kept, so markers stand roughly
// 30 apart.
constexpr float kRouteStep = 15.0f;
constexpr float kRouteMarkerGap = 26.0f;
constexpr float kRouteGrowSeconds = 0.4f;
constexpr float kRouteMarkerPause = 0.005f;
constexpr float kRouteShownSeconds = 0.9f;
// A delay of -1 makes the next action of a queue wait until this one has run its time.
constexpr float kThenNext = -1.0f;
constexpr float kAlongside = 0.0f;

// The refusal code is the index, so this list and the Refusal_ values must change together.
// ShowError ignores codes outside it.
const char* const kRefusalTexts[] = {"error_path_blocked",   "error_not_enough_resources", "error_no_free_worker",
                                     "error_no_free_hero",   "error_no_free_frenky",       "error_no_active_frenky",
                                     "error_guard_on_road",  "error_no_free_master",       "error_no_active_master"};
constexpr int kRefusalCount = static_cast<int>(sizeof kRefusalTexts / sizeof kRefusalTexts[0]);

// Worker jobs of kinds 0 to 9.
constexpr int kWorkerJobs[] = {2, 6, 7, 3, 4, 5, 8, 9, 10, 11};

void Play(const std::string& name) { QVX::SEngineServices::PlaySound(name); }

// Without a string table the id itself is returned, so the log line still tells which refusal it
// was.
std::string Text(const std::string& id) {
    if (QVX::CLocalization* strings = QVX::SEngineServices::Get().strings) return QVX::Utf16ToUtf8(strings->GetText(id));
    QVX::SEngineServices::ReportMissing("string table", "order messages show their string ids");
    return id;
}

// Looked up at each use because the layer belongs to the current level's scene. Null when no level
// is being played, which callers have to test.
CBaseWidget* MarkerLayer() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetArrowsContainer() : nullptr;
}

// Runs the queue on the marker layer; without one (no level) it is dropped unplayed.
void Start(CActionQueue* queue) {
    if (CBaseWidget* layer = MarkerLayer())
        layer->AddChild(queue);
    else
        queue->Destroy();
}

// Without a profile the relaxed mode applies, so AddAction then skips its checks for a busy
// performer.
int GameMode() {
    IGameProfile* profile = IGameProfile::GetCurrent();
    return profile ? profile->GetMode() : IGameProfile::kRelaxedMode;
}

bool VoicesOn() {
    IGameProfile* profile = IGameProfile::GetCurrent();
    return profile ? profile->IsVoicesOn() : true;
}

// Needs the performer values to be consecutive from worker to master. AddAction relies on this
// check: the default branches of its switches stand for the master.
bool Performs(int performer) {
    return performer >= CGameActionManager::Performer_Worker && performer <= CGameActionManager::Performer_Master;
}

}  // namespace

CGameActionManager* CGameActionManager::GetInstance() {
    // The static is set by a lambda so that Init runs once, before the first caller gets the
    // pointer. The instance is not deleted, which keeps the `this` captured by animation callbacks
    // valid.
    static CGameActionManager* instance = [] {
        auto* made = new CGameActionManager();
        made->Init();
        return made;
    }();
    return instance;
}

void CGameActionManager::Init() {
    const auto fill = [](std::vector<SMarkerSlot>& pool, int count, const char* image) {
        pool.resize(static_cast<size_t>(count));
        for (SMarkerSlot& slot : pool) {
            slot.widget = CImageWidget::Create();
            slot.widget->SetTexture(image);
            // The pool keeps these pointers for good, while the layers the widgets hang on change
            // with the level.
            slot.widget->SetPersistent(true);
            slot.free = true;
        }
    };
    fill(m_arrows, kArrowCount, kArrowImage);
    fill(m_routeMarkers, kRouteMarkerCount, kRouteMarkerImage);
}

// Kinds are split by performer: 0 to 9 worker, 10 to 14 hero, 15 to 20 companion, 21 and 22
// master; a mismatched pair gives -1. Job codes are counted per performer, so worker kind 3, hero
// kind 11, companion kind 15 and master kind 21 all give job 3.
int CGameActionManager::JobFor(int performer, int kind) {
    switch (performer) {
        case Performer_Worker: return kind >= 0 && kind <= 9 ? kWorkerJobs[kind] : -1;
        case Performer_Hero: return kind >= 10 && kind <= 14 ? kind - 8 : -1;
        case Performer_Companion: return kind >= 15 && kind <= 20 ? kind - 12 : -1;
        case Performer_Master: return kind == 21 ? 3 : kind == 22 ? 5 : -1;
        default: return -1;
    }
}

// Marks the slot as taken before returning it. When none is free an error is logged and the first
// arrow is used again, so the caller gets a widget either way.
CImageWidget* CGameActionManager::GetFreeArrow() {
    for (SMarkerSlot& slot : m_arrows)
        if (slot.free) {
            slot.free = false;
            return slot.widget;
        }
    QVX::GetLog().WriteError("Increase max arrows count!");
    return m_arrows.front().widget;
}

// Makes an arrow available again and takes it off its parent. Null is ignored, and a widget that
// is not from the pool is only detached.
void CGameActionManager::ReleaseArrow(CBaseWidget* arrow) {
    if (!arrow) return;
    for (SMarkerSlot& slot : m_arrows)
        if (slot.widget == arrow) slot.free = true;
    if (CBaseWidget* parent = arrow->GetParent()) {
        parent->RemoveChild(arrow);
        // No colour cascades from the old parent any more.
        arrow->SetColor(arrow->GetOwnColor(), true);
    }
}

// Drops the orders at once, with no refund and no fade. Objects and persons may still hold their
// shared orders, which live on until they let go.
void CGameActionManager::Reset() {
    m_queue.clear();
    for (std::vector<SMarkerSlot>* pool : {&m_arrows, &m_routeMarkers})
        for (SMarkerSlot& slot : *pool) {
            if (CBaseWidget* parent = slot.widget->GetParent()) parent->RemoveChild(slot.widget);
            slot.free = true;
        }
}

void CGameActionManager::HideArrow(CBaseWidget* arrow) {
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(kArrowFadeSeconds, arrow, 0, kAlongside));
    queue->AddAction(new helpers::CScaleToAction(kArrowFadeSeconds, arrow, Vector(0.0f, 0.0f, 0.0f), 0, kThenNext));
    // The slot is freed only after the fade, otherwise GetFreeArrow could give the arrow to a new
    // order while it is still shrinking.
    queue->AddAction(new helpers::CCallbackAction([this, arrow] { ReleaseArrow(arrow); }));
    if (CBaseWidget* layer = MarkerLayer()) {
        layer->AddChild(queue);
    } else {
        // With no layer the animation does not play and its callback cannot free the slot, so the
        // arrow is released directly.
        queue->Destroy();
        ReleaseArrow(arrow);
    }
}

// True means the click is used up, by a cancelled order or by one already taken; false lets
// AddAction go on with a new order.
bool CGameActionManager::TryRemoveQueued(IFieldObject* object) {
    if (!object) return false;
    // The object's pointer is not cleared when an order ends, so the queue decides whether it
    // still counts. One click queues, a second cancels with a refund, and a third no longer finds
    // the old order in the queue and places a new one.
    const std::shared_ptr<SGameAction>& current = object->GetExtraValue();
    if (!current) return false;
    // The object's current order, and one that is really its own.
    const auto it = std::find(m_queue.begin(), m_queue.end(), current);
    if (it == m_queue.end() || (*it)->target != object) return false;
    // Taken by a person: that person is on its way, the click changes nothing.
    if ((*it)->started) return true;
    // A copy of the pointer, because the erase invalidates `it` and the arrow is still needed
    // afterwards.
    const std::shared_ptr<SGameAction> cancelled = *it;
    m_queue.erase(it);
    HideArrow(cancelled->arrow);
    object->RefundRequirements();
    Play("game_queue_remove");
    return true;
}

bool CGameActionManager::Refuse(int code) {
    ShowError(code);
    return false;
}

// Fills `route` with the way from `start` to the object and tells whether it can be walked. The
// blocker is read straight after FindPath because it belongs to the last search made.
bool CGameActionManager::CheckPath(CField& field, const SGamePoint& start, IFieldObject& object,
                                   std::vector<int32_t>& route) {
    const SGamePoint* goal = object.GetPoint();
    if (!goal) return false;
    route = field.FindPath(start.id, goal->id);
    if (field.GetLastBlocker()) return false;
    // FindPath also returns an empty route when start and goal are the same point; that is
    // accepted, since there is no way to walk.
    return !route.empty() || &start == goal;
}

// Returns true only when the order was queued; false covers refusals, cancelled orders and bad
// calls. Steps 2 to 5 take nothing from the stock, and nothing after the payment in step 6 can
// refuse, so no refund is needed here.
bool CGameActionManager::AddAction(IFieldObject* object, int kind, int performer) {
    if (!object) {
        QVX::GetLog().WriteError("Orders: an order without an object is not queued");
        return false;
    }
    if (!Performs(performer)) {
        QVX::GetLog().WriteError("Orders: no performer " + std::to_string(performer) + " for \"" +
                                 object->GetResourceId() + "\"");
        return false;
    }
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) {
        QVX::GetLog().WriteError("Orders: no level is being played; the order for \"" + object->GetResourceId() +
                                 "\" is not queued");
        return false;
    }
    CField& field = scene->GetField();
    // Step 3 can refuse with the no-route code before any search was made. The cleared flag then
    // keeps ShowError from drawing the route of an earlier order.
    m_routeSearched = false;

    // 1. A second click on a waiting order cancels it; on a taken one it does nothing.
    if (TryRemoveQueued(object)) return false;
    // 2.
    if (field.IsGuardOnRoad() && kind != 15 && kind != 17 && kind != 18) return Refuse(Refusal_GuardOnRoad);
    // 3. A level without the performer's start point, or an object off the road, has no route.
    SGamePoint* start = nullptr;
    // The check starts from the performer's named place in the level, not from where the person
    // stands now; HandOver searches again from there. Companion and master use the house point
    // when the level names none for them.
    switch (performer) {
        case Performer_Worker: start = field.GetHousePoint(); break;
        case Performer_Hero: start = field.GetMorvanePoint(); break;
        case Performer_Companion:
            start = field.GetFrenkyPoint() ? field.GetFrenkyPoint() : field.GetHousePoint();
            break;
        default: start = field.GetMasterPoint() ? field.GetMasterPoint() : field.GetHousePoint(); break;
    }
    if (!start || !object->GetPoint()) {
        QVX::GetLog().WriteError(std::string("Orders: no route for \"") + object->GetResourceId() + "\": " +
                                 (!start ? "the level has no start point for its performer" : "it has no road point"));
        return Refuse(Refusal_NoRoute);
    }
    // 4.
    std::vector<int32_t> route;
    m_routeSearched = true;
    if (!CheckPath(field, *start, *object, route)) return Refuse(Refusal_NoRoute);
    // 5. Normal mode wants the performer free now; the others queue for whoever comes free, but
    // companion and master orders still need their person in the level.
    IFieldPerson* hero = field.GetMorvane();
    IFieldPerson* companion = field.GetFrenky();
    IFieldPerson* master = field.GetMaster();
    const bool normal = GameMode() == IGameProfile::kNormalMode;
    switch (performer) {
        case Performer_Worker:
            if (normal && !field.FindFreeWorker()) return Refuse(Refusal_NoFreeWorker);
            break;
        case Performer_Hero:
            if (normal && (!hero || !hero->IsFree())) return Refuse(Refusal_HeroBusy);
            break;
        case Performer_Companion:
            if (!companion) return Refuse(Refusal_NoCompanion);
            if (normal && !companion->IsFree()) return Refuse(Refusal_CompanionBusy);
            break;
        default:
            if (!master) return Refuse(Refusal_NoMaster);
            if (normal && !master->IsFree()) return Refuse(Refusal_MasterBusy);
            break;
    }
    // 6.
    m_missing.clear();
    // With false as its second argument this call both checks and takes the cost. On failure
    // m_missing holds what lacks for ShowError, and the clear before it keeps out items of an
    // earlier order.
    if (!object->PayRequirements(m_missing, false)) return Refuse(Refusal_Cost);
    // 7.
    if (VoicesOn()) {
        // Only a free person answers, so an order that has to wait for its performer is silent,
        // and so is any master order. The worker who speaks is the first free one, not necessarily
        // the one who will take the order.
        IFieldPerson* speaker = nullptr;
        switch (performer) {
            case Performer_Worker: speaker = field.FindFreeWorker(); break;
            case Performer_Hero: speaker = hero && hero->IsFree() ? hero : nullptr; break;
            case Performer_Companion: speaker = companion && companion->IsFree() ? companion : nullptr; break;
            default: break;
        }
        if (speaker) speaker->PlayRandomVoice();
    }
    // 8.
    auto action = std::make_shared<SGameAction>();
    action->target = object;
    action->kind = kind;
    action->performer = performer;
    action->started = false;
    // This is the route from the level's start point. The local vector is moved from and must not
    // be read below.
    action->route = std::move(route);
    CImageWidget* arrow = GetFreeArrow();
    action->arrow = arrow;
    // 9.
    arrow->SetColor(QVX::Color(kArrowStartColor), true);
    // HideArrow leaves a pooled arrow faded and shrunk to zero, so colour and scale are set afresh
    // for each order.
    arrow->SetScale(Vector(kArrowScale, kArrowScale, 0.0f));
    CActionQueue* fadeIn = CActionQueue::Create();
    fadeIn->AddAction(new helpers::CShowAction(kArrowFadeSeconds, arrow, 0, kThenNext));
    // The animation must not keep the order alive. If the order is gone before the fade ends, the
    // lock fails and nothing is written.
    const std::weak_ptr<SGameAction> weak = action;
    fadeIn->AddAction(new helpers::CCallbackAction([weak] {
        if (auto alive = weak.lock()) alive->markerAnimation = nullptr;
    }));
    CBaseWidget* layer = MarkerLayer();
    // Without a layer, Start destroys the queue at once, so storing the pointer would leave it
    // dangling.
    if (layer) action->markerAnimation = fadeIn;
    Start(fadeIn);
    // 10. The arrow over the object, or riding on a post's guard or mummy.
    CBaseWidget* rider = kind == kGuardPostKind || kind == kMummyPostKind ? object->GetPerson() : nullptr;
    // A released arrow has no parent. One handed out while all were in use may still have one and
    // is taken off it first.
    if (CBaseWidget* shown = arrow->GetParent()) shown->RemoveChild(arrow);
    // As a child of the guard or mummy the arrow moves along with it, so it sits at the rider's
    // origin and needs no offset.
    if (rider) {
        arrow->SetPosition(Vector(0.0f, 0.0f, 0.0f));
        arrow->SetLayer(kArrowLayer);
        rider->AddChild(arrow);
    } else {
        // IFieldObject is not a widget type itself, so the cast crosses to the widget side of the
        // same object. If that fails the road point serves, which step 3 has shown to exist. The
        // type's offset is added: (300, 200) with an offset of (0, -80) gives (300, 120).
        const auto* widget = dynamic_cast<const CBaseWidget*>(object);
        Vector at = widget ? widget->GetPosition() : object->GetPoint()->position;
        if (const SObjectConfig* config = object->GetTemplate()) at = at + config->arrow;
        arrow->SetPosition(at);
        if (layer) layer->AddChild(arrow);
    }
    // 11.
    m_queue.push_back(action);
    // Queue and object share the same pointer; TryRemoveQueued matches the two to recognise a
    // second click.
    object->SetExtraValue(action);
    Play("game_queue_add");
    return true;
}

// Reports a refusal by drawn route, log line, panel and sound. Without a level there is no panel,
// but the log line and the sound still come.
void CGameActionManager::ShowError(int code) {
    if (code < 0 || code >= kRefusalCount) return;
    // Without a search of its own the last search's blocker belongs to another order.
    if (code == Refusal_NoRoute && m_routeSearched) ShowRoute();
    // Also an information line, so a refusal shows in the log beside the panel.
    std::string line = Text(kRefusalTexts[code]);
    // Adds the lacking items to the log line: for 3 wood and 5 food it ends in " wood 3, food 5".
    if (code == Refusal_Cost && !m_missing.empty()) {
        line += " " + Text("info_panel_need");
        for (size_t i = 0; i < m_missing.size(); ++i)
            line += (i ? ", " : " ") + m_missing[i].first + " " + std::to_string(m_missing[i].second);
    }
    QVX::GetLog().WriteInfo(line);
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (CInfoPanel* panel = scene ? scene->GetInfoPanel() : nullptr) {
        if (code == Refusal_Cost) {
            // The list is captured by copy because the panel can run the callback later, when
            // another order may have cleared m_missing.
            panel->SetContentCallback([panel, missing = m_missing] { ShowNeeds(*panel, missing); });
            Vector at;
            if (QVX::CInputManager* input = QVX::SEngineServices::Get().input) at = input->GetMousePosition();
            panel->Show(at, false);
        } else {
            panel->ShowMessage(kRefusalTexts[code]);
        }
    }
    Play("game_path_blocked");
}

// Clears the lines first, so running the callback again does not add the items twice, and lays the
// panel out once all of them are in.
void CGameActionManager::ShowNeeds(IInfoPanelLines& panel, const MissingList& missing) {
    panel.ClearLines();
    panel.SetTitle(kRefusalTexts[Refusal_Cost]);
    panel.SetLineCaption(0, IInfoPanelLines::kNeedLine, std::string());
    for (const auto& [item, count] : missing) panel.AddLineItem(0, item, count, true);
    panel.Layout();
}

// Places one marker and appends its growth to one queue and its shrinking to the other. The caller
// starts both queues once all markers are placed.
void CGameActionManager::PlaceRouteMarker(const Vector& position, uint32_t color, CActionQueue& grow,
                                          CActionQueue& vanish) {
    // The last slot is the fallback when no marker is free, so a very long route keeps moving that
    // one marker.
    SMarkerSlot* slot = &m_routeMarkers.back();
    for (SMarkerSlot& candidate : m_routeMarkers)
        if (candidate.free) {
            slot = &candidate;
            break;
        }
    slot->free = false;
    CImageWidget* marker = slot->widget;
    marker->SetVisible(true);
    marker->SetScale(Vector(0.0f, 0.0f, 0.0f));
    marker->SetPosition(position);
    // A marker stays on the layer after it has shrunk, so it is added only when it has no parent,
    // as on first use or after Reset.
    if (!marker->GetParent())
        if (CBaseWidget* layer = MarkerLayer()) layer->AddChild(marker);
    marker->SetColor(QVX::Color(color), true);
    grow.AddAction(new helpers::CScaleToAction(kRouteGrowSeconds, marker, Vector(kArrowScale, kArrowScale, 0.0f), 0,
                                               kAlongside));
    // The growth does not hold the queue up, only this pause does: each marker starts 0.005 s
    // after the one before, and the route appears to run from its start.
    grow.AddAction(new helpers::CSleepAction(kRouteMarkerPause));
    vanish.AddAction(new helpers::CScaleToAction(kRouteGrowSeconds, marker, Vector(0.0f, 0.0f, 0.0f), 0, kAlongside));
    vanish.AddAction(new helpers::CAlphaToAction(kRouteGrowSeconds, 0.0f, marker, kAlongside));
    vanish.AddAction(new helpers::CSleepAction(kRouteMarkerPause));
    // By index: the slot vector never changes size after Init.
    const size_t index = static_cast<size_t>(slot - m_routeMarkers.data());
    vanish.AddAction(new helpers::CCallbackAction([this, index] { m_routeMarkers[index].free = true; }));
}

// Reads the field's results of the last search, so it has to run before anything else calls
// FindPath. Draws nothing when that search met no blocker.
void CGameActionManager::ShowRoute() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    CField& field = scene->GetField();
    IFieldObject* blocker = field.GetLastBlocker();
    if (!blocker) return;
    blocker->PlayBlockedEffect();
    CActionQueue* grow = CActionQueue::Create();
    CActionQueue* vanish = CActionQueue::Create();
    // Both queues start together, so this wait decides how long the route shows: the first marker
    // grows for 0.4 s, stands for about 0.5 s and begins to shrink at 0.9 s.
    vanish->AddAction(new helpers::CSleepAction(kRouteShownSeconds));
    const SGamePoint* blockerPoint = blocker->GetPoint();
    const std::vector<int>& blocked = field.GetLastBlockedRoute();
    uint32_t color = kRouteFreeColor;
    // A place far off the road, so the first sample passes the gap test and the route begins with
    // a marker.
    Vector last(-10000.0f, -10000.0f, 0.0f);
    // Written as i + 1 because size() - 1 would wrap round for an empty route.
    for (size_t i = 0; i + 1 < blocked.size(); ++i) {
        const SGamePoint* from = field.GetPoint(blocked[i]);
        const SGamePoint* to = field.GetPoint(blocked[i + 1]);
        if (!from || !to) continue;
        // The colour changes at the link that leaves the blocker's point and stays so to the end.
        // For the route 2, 5, 9, 7 with the blocker at 9, the links 2-5 and 5-9 get the free
        // colour and 9-7 the blocked one.
        if (from == blockerPoint) color = kRouteBlockedColor;
        const Vector delta = to->position - from->position;
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        // At least one step, so a link shorter than 15 is still sampled at its start and the
        // division below is never by zero. A link of 90 gives 6 steps, at 0, 15, 30, 45, 60 and
        // 75; its end is the next link's first sample.
        const int steps = std::max(1, static_cast<int>(length / kRouteStep));
        for (int n = 0; n < steps; ++n) {
            const float t = static_cast<float>(n) / static_cast<float>(steps);
            const Vector at(from->position.x + delta.x * t, from->position.y + delta.y * t,
                            from->position.z + delta.z * t);
            const float gapX = at.x - last.x, gapY = at.y - last.y;
            // `last` carries over from link to link, so the spacing also holds round corners and
            // along chains of short links.
            if (std::sqrt(gapX * gapX + gapY * gapY) <= kRouteMarkerGap) continue;
            last = at;
            PlaceRouteMarker(at, color, *grow, *vanish);
        }
    }
    Start(grow);
    Start(vanish);
}

// Takes an order out for good and fades its arrow; unlike a cancelling click it refunds nothing. A
// pointer that is not in the queue, null included, is ignored.
void CGameActionManager::RemoveAction(SGameAction* action) {
    const auto it = std::find_if(m_queue.begin(), m_queue.end(),
                                 [action](const std::shared_ptr<SGameAction>& queued) { return queued.get() == action; });
    if (it == m_queue.end()) return;
    // Kept alive while its arrow animations are settled.
    const std::shared_ptr<SGameAction> removed = *it;
    if (removed->markerAnimation) {
        // The fade-in may already have been deleted, for instance with its layer, so the registry
        // is asked before the pointer is used. A running one is stopped, or it would work against
        // the fade-out started below.
        if (QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(removed->markerAnimation))
            removed->markerAnimation->Stop();
        removed->markerAnimation = nullptr;
    }
    // Searched again instead of using `it`, so the erase does not depend on the queue having
    // stayed unchanged during Stop.
    m_queue.erase(std::find(m_queue.begin(), m_queue.end(), removed));
    HideArrow(removed->arrow);
}

// Orders already taken count as well, since they remain queued until RemoveAction.
bool CGameActionManager::HasActionFor(const IFieldObject* object) const {
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [object](const std::shared_ptr<SGameAction>& queued) { return queued->target == object; });
}

// New orders are appended, so the first match is the oldest. Started orders are still in the queue
// and have to be passed over.
std::shared_ptr<SGameAction> CGameActionManager::FirstWaiting(int performer) const {
    for (const std::shared_ptr<SGameAction>& action : m_queue)
        if (action->performer == performer && !action->started) return action;
    return nullptr;
}

// Setting `started` keeps a click from cancelling the order and FirstWaiting from offering it
// again. Clearing the person's free flag keeps the next dispatch from giving them a second order.
// The target is not null, because AddAction queues no order without one.
void CGameActionManager::HandOver(const std::shared_ptr<SGameAction>& action, IFieldPerson& person, int job) {
    action->started = true;
    person.SetJob(job);
    person.TakeAction(action, false);
    person.SetPath(RouteToTarget(person, *action->target));
    person.SetFree(false);
}

// Looks only at the oldest waiting worker order. While no free worker can reach its target, the
// worker orders behind it wait too.
void CGameActionManager::DispatchWorkers() {
    const std::shared_ptr<SGameAction> action = FirstWaiting(Performer_Worker);
    if (!action) return;
    const int job = JobFor(Performer_Worker, action->kind);
    if (job < 0) return;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    if (IFieldPerson* worker = scene->GetField().FindNearestFreeWorker(action->target)) HandOver(action, *worker, job);
}

// There is one hero, so no nearest person is searched. Outside normal mode an order can be queued
// while the hero is absent or busy, and it waits here until he is present and free.
void CGameActionManager::DispatchHero() {
    const std::shared_ptr<SGameAction> action = FirstWaiting(Performer_Hero);
    if (!action) return;
    const int job = JobFor(Performer_Hero, action->kind);
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    IFieldPerson* hero = scene ? scene->GetField().GetMorvane() : nullptr;
    if (job >= 0 && hero && hero->IsFree()) HandOver(action, *hero, job);
}

// AddAction required a companion, but the field's pointer can have changed since, so it is read
// and tested again.
void CGameActionManager::DispatchCompanion() {
    const std::shared_ptr<SGameAction> action = FirstWaiting(Performer_Companion);
    if (!action) return;
    const int job = JobFor(Performer_Companion, action->kind);
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    IFieldPerson* companion = scene ? scene->GetField().GetFrenky() : nullptr;
    if (job >= 0 && companion && companion->IsFree()) HandOver(action, *companion, job);
}

// Only kinds 21 and 22 give the master a job; an order of another kind is not handed over.
void CGameActionManager::DispatchMaster() {
    const std::shared_ptr<SGameAction> action = FirstWaiting(Performer_Master);
    if (!action) return;
    const int job = JobFor(Performer_Master, action->kind);
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    IFieldPerson* master = scene ? scene->GetField().GetMaster() : nullptr;
    if (job >= 0 && master && master->IsFree()) HandOver(action, *master, job);
}

// Routes from the person's current point and drops the first point when the person is already
// walking the route's first link. Someone halfway from 4 to 7 with the route 4, 7, 9 gets 7, 9 and
// walks on instead of turning back to 4.
std::vector<int32_t> CGameActionManager::RouteToTarget(IFieldPerson& person, IFieldObject& target) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const SGamePoint* goal = target.GetPoint();
    if (!scene || !goal) return {};
    std::vector<int32_t> route = scene->GetField().FindPath(person.GetCurrentPointId(), goal->id);
    const SGamePoint* from = person.GetFromPoint();
    const SGamePoint* to = person.GetToPoint();
    // With fewer than three points the route is left whole, so a cut one still has at least two.
    if (route.size() < 3 || !from || !to) return route;
    // Between its two points the person stands on neither of them.
    const Vector at = person.GetWidget()->GetPosition();
    const auto on = [&at](const SGamePoint* point) {
        return point->position.x == at.x && point->position.y == at.y;
    };
    if (on(from) || on(to)) return route;
    // Both directions are tested, since the current point can be either end of the link. If the
    // route leaves by another link, the first point stays and the person returns to it.
    const bool alongSegment =
        (route[0] == from->id && route[1] == to->id) || (route[0] == to->id && route[1] == from->id);
    if (alongSegment) route.erase(route.begin());
    return route;
}

// Each performer type has its own turn, so a worker order that cannot start does not hold up the
// hero, the companion or the master.
void CGameActionManager::Update(float seconds) {
    (void)seconds;
    if (m_queue.empty()) return;
    DispatchWorkers();
    DispatchHero();
    DispatchCompanion();
    DispatchMaster();
}
