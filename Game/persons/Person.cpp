/*
 * Moves a person over the level's road points and carries the order it works on. GoToPoint asks
 * the field for a route, SetPath starts it, and Update advances along the present segment and
 * calls NextPathPoint at its end; arrival shows as a change to State_Idle. Subclasses join in
 * through hooks such as OnStateChanged and OnMove, and a hook may start a new route while
 * NextPathPoint is still running. The clip helpers take animations out of a loaded layout and wear
 * them one at a time. m_action holds the order.
 */
#include "persons/Person.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/GameApplication.h"
#include "core/Geometry.h"
#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/PersonScripts.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/WidgetRegistry.h"
#include "persons/PostLink.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr int32_t kDirectionCount = 8;
constexpr float kDefaultSpeed = 50.0f;
constexpr int32_t kRelayerStep = 8;
// A post is drawn just under its person.
constexpr int32_t kPostDepth = -5;
// A delay of -1 makes the next action of a queue wait until this one has run its time.
constexpr float kThenNext = -1.0f;
constexpr int kPopEasing = 3;
const char* const kShadowImage = "images/person/shadow.png";

}  // namespace

CPerson* CPerson::Create() { return CreateWidget<CPerson>(); }

IFieldObject* CPerson::GetActionTarget() const { return m_action ? m_action->target : nullptr; }

CPerson::~CPerson() = default;

// Logs the failed operation by name, for calls that make no sense without a level; FieldOrNull is
// the silent counterpart.
CField* CPerson::CurrentField(const char* operation) {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) return &scene->GetField();
    QVX::GetLog().WriteError(std::string("Person: ") + operation + " outside a level");
    return nullptr;
}

void CPerson::Init() {
    SetState(State_Idle);
    m_fieldLayer = 0;
    // -1 means on no road point yet: GoToPoint then skips the path search and walks straight to
    // its goal.
    m_currentPoint = -1;
    m_moveMode = 0;
    m_direction = 0;
    m_directionCount = kDirectionCount;
    m_personType = Type_Plain;
    m_lastDirection = 0;
    m_held = false;
    m_speed = kDefaultSpeed;
    m_speedEffects = true;
    m_progress = 0.0f;
    m_homePoint = m_toPoint = m_fromPoint = nullptr;
    SetUpdatable(true);
    m_version = 1;
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig())
        if (config->HasInt("morvane_version")) config->GetInt("morvane_version", m_version);
}

void CPerson::SetState(int32_t state) {
    // Setting the same state again does nothing, so OnStateChanged runs on real changes alone. The
    // new state is already stored when the hook runs, and the hook may call SetState again.
    if (state == m_state) return;
    m_state = state;
    OnStateChanged();
}

void CPerson::GoToPoint(int32_t pointId) {
    CField* field = CurrentField("GoToPoint");
    if (!field) return;
    const int32_t count = static_cast<int32_t>(field->GetPoints().size());
    if (pointId < 0 || pointId >= count) {
        QVX::GetLog().WriteError("Person: GoToPoint " + std::to_string(pointId) + " is no road point (the level has " +
                                 std::to_string(count) + ") - ignored");
        return;
    }
    std::vector<int32_t> route;
    if (m_currentPoint >= 0 && m_currentPoint < count) route = field->FindPath(m_currentPoint, pointId);
    // No road there: straight from where the person stands, then arrived.
    if (route.empty()) route = {pointId, pointId};
    m_destination = pointId;
    SetPath(route);
    m_movementKind = Movement_Route;
}

void CPerson::SetPath(const std::vector<int32_t>& route) {
    // Counts the routes given, so that NextPathPoint can tell whether a step script replaced the
    // route it was working on.
    ++m_routeCount;
    m_movementKind = Movement_Route;
    m_route = route;
    if (m_route.size() < 2) {
        // A route too short to walk still passes through Moving, so that a person who was idle
        // gets the OnStateChanged of an arrival.
        SetState(State_Moving);
        SetState(State_Idle);
        return;
    }
    m_destination = m_route.back();
    m_routeIndex = 0;
    // DirectionIndex gives no negative result, so -1 makes the first segment call SetDirection
    // even if the person already faces that way.
    m_lastDirection = -1;
    m_direction = -1;
    m_carriedTime = 0.0f;
    // Moving must be set before NextPathPoint, which may end the route at once; its change to Idle
    // would otherwise go unnoticed.
    SetState(State_Moving);
    // NextPathPoint steps to -1 first: the walk from the widget's own position to the first point.
    m_routeIndex = -2;
    NextPathPoint(false);
}

// Walks one straight segment without the road, on the x and y axes. At speed 70 a distance of 140
// takes 2 seconds. An earlier route stays in m_route, but Movement_Straight keeps Update from
// going on with it.
void CPerson::MoveToPosition(const Vector& position) {
    m_segmentStart = GetPosition();
    m_segmentVector = Vector(position.x - m_segmentStart.x, position.y - m_segmentStart.y, 0.0f);
    m_elapsed = 0.0;
    const float length = m_segmentVector.GetLength();
    m_segmentTime = length > 0.0f ? double(length) / m_speed : 0.0;
    m_movementKind = Movement_Straight;
    SetState(State_Moving);
}

void CPerson::RunStepScript(const std::string& text) {
    IPersonScripts* scripts = IPersonScripts::GetInstalled();
    if (!scripts) {
        static bool reported = false;
        if (!reported) QVX::GetLog().WriteError("Person: no step script runner - step scripts are not run");
        reported = true;
        return;
    }
    scripts->RunStepScript(this, m_version >= 4, text);
}

// Enters the next route point and prepares the segment that leaves it. For the route {4, 7, 9} the
// index goes -1 (own position to 4), 0 (4 to 7), 1 (7 to 9) and 2, where the person is at 9 and
// falls idle. It calls itself for segments that take no time or are used up by the carried time.
void CPerson::NextPathPoint(bool skipScript) {
    CField* field = CurrentField("NextPathPoint");
    if (!field) return;
    const int32_t size = static_cast<int32_t>(m_route.size());
    ++m_routeIndex;
    const int32_t index = m_routeIndex;
    SGamePoint* here = nullptr;
    if (index >= 0) {
        if (index >= size) {
            SetState(State_Idle);
            return;
        }
        m_currentPoint = m_route[size_t(index)];
        here = field->GetPoint(m_currentPoint);
        // Runs before the check for the end of the route, so the script of the last point runs
        // too.
        if (here && !skipScript && !here->stepScript.empty()) {
            const uint32_t routeCount = m_routeCount;
            RunStepScript(here->stepScript);
            // The script gave this person a new route, already set up (or ended at once).
            if (m_routeCount != routeCount) return;
        }
    }
    m_segmentTime = 0.0;
    m_elapsed = 0.0;
    if (index + 1 >= size) {
        SetState(State_Idle);
        return;
    }
    Vector start;
    if (index >= 0) {
        if (!here) {
            SetState(State_Idle);
            return;
        }
        start = here->position;
        // The type of the point being left sets the move mode for the segment. The approach from
        // the person's own position has no such point and keeps the mode it had.
        if (here->type != m_moveMode) {
            m_moveMode = here->type;
            SetMoveMode(m_moveMode);
        }
    } else {
        start = GetPosition();
    }
    SGamePoint* next = field->GetPoint(m_route[size_t(index + 1)]);
    if (!next) {
        SetState(State_Idle);
        return;
    }
    m_segmentVector = next->position - start;
    const float length = m_segmentVector.GetLength();
    // Zero-length segments are passed over, except on a two-point route.
    if (length == 0.0f && size > 2) {
        NextPathPoint(false);
        return;
    }
    m_segmentTime = length > 0.0f ? double(length) / m_speed : 0.0;
    // Time left over from the last segment may cover this one as well: with 0.5 s carried and a
    // segment of 0.3 s, 0.2 s goes on to the next. The recursive call still enters the point in
    // between, so its script is not lost.
    if (m_carriedTime > m_segmentTime) {
        m_carriedTime -= float(m_segmentTime);
        NextPathPoint(false);
        return;
    }
    m_elapsed = m_carriedTime;
    // On the approach the person comes from no road point, so the from and to points keep their
    // earlier values.
    if (index >= 0) {
        SetFromPoint(here);
        SetToPoint(next);
    }
    m_segmentStart = start;
    const int32_t direction = DirectionIndex(start, next->position, m_directionCount);
    if (direction != m_lastDirection) {
        m_lastDirection = direction;
        SetDirection(direction);
    }
    m_direction = direction;
}

// Splits the circle into count equal sectors, each centred on its direction, and returns 0 to
// count - 1. With 8 directions a sector is 45 degrees: an angle of 100 gives 2.72 after the half
// is added, so 2, while 350 gives 8.28, so 8, which wraps to 0.
int32_t CPerson::DirectionIndex(const Vector& from, const Vector& to, int32_t count) {
    if (count <= 0) return 0;
    float angle = QVX::GetAngleDegrees(from, to, Vector(-1.0f, 0.0f, 0.0f)) - 90.0f;
    if (angle < 0.0f) angle += 360.0f;
    const int32_t index = static_cast<int32_t>(angle / (360.0f / float(count)) + 0.5f);
    return index >= count ? 0 : index;
}

bool CPerson::WalkingBonus(float& factor) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const CGameBonusManager* bonuses = scene ? scene->GetBonusManager() : nullptr;
    return bonuses && bonuses->GetActiveEffect(0, factor);
}

bool CPerson::WorkingBonus(float& factor) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const CGameBonusManager* bonuses = scene ? scene->GetBonusManager() : nullptr;
    return bonuses && bonuses->GetActiveEffect(1, factor);
}

bool CPerson::BoosterEffect(const char* name, float& effect) {
    return CGameBoosterManager::IsActiveInScene(name, &effect);
}

CField* CPerson::FieldOrNull() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? &scene->GetField() : nullptr;
}

// The bonus and the booster multiply: 1.5 and 1.2 together give 1.8. One that is not active leaves
// the factor as it is.
float CPerson::WalkSpeedFactor() {
    float factor = 1.0f;
    float bonus = 1.0f;
    if (WalkingBonus(bonus)) factor *= bonus;
    float shoes = 1.0f;
    if (BoosterEffect("shoes", shoes)) factor *= shoes;
    return factor;
}

ReturnCodes CPerson::Update(float seconds) {
    // Comes before the check of m_held, so a held person still gets its base widget update while
    // its walk stands still.
    const ReturnCodes result = CBaseWidget::Update(seconds);
    if (m_held) return result;
    // Stretches the time instead of changing m_speed, so m_segmentTime stays valid when an effect
    // starts or ends in mid-segment. At factor 1.5 a frame of 0.1 s counts as 0.15 s.
    if (m_speedEffects) seconds *= WalkSpeedFactor();
    if (m_state != State_Moving) return result;

    m_carriedTime = 0.0f;
    m_elapsed += seconds;
    if (!(m_segmentTime > 0.0)) {
        // Nothing to walk: done at once, all of the time goes on to the next segment.
        m_progress = 1.0f;
        m_carriedTime = float(m_elapsed);
    } else {
        m_progress = float(m_elapsed / m_segmentTime);
        if (m_progress > 1.0f) {
            m_progress = 1.0f;
            m_carriedTime = float(m_elapsed - m_segmentTime);
        }
    }
    // During a segment the person counts as being at the point it left. On the approach the index
    // is -1 and m_currentPoint keeps its earlier value.
    if (m_movementKind == Movement_Route && m_routeIndex >= 0 && m_routeIndex < int32_t(m_route.size()))
        m_currentPoint = m_route[size_t(m_routeIndex)];
    const Vector position = m_segmentStart + m_segmentVector * m_progress;
    // The hook comes before SetPosition: it gets the new position as its argument, while
    // GetPosition still returns the old one.
    OnMove(position);
    SetPosition(position);
    // The exact comparison holds because progress is set to 1.0f whenever the segment is used up.
    if (m_progress == 1.0f) {
        if (m_movementKind == Movement_Route) {
            // Must come before OnPointReached, so that m_currentPoint is already the point arrived
            // at when the hook reads it. If carried time passes several points in one Update, the
            // hook still runs once, for the last of them.
            NextPathPoint(false);
            OnPointReached();
        } else {
            SetState(State_Idle);
        }
    }
    return result;
}

// Does not end a walk under way: in State_Moving the next Update puts the person back on its
// segment, unless a new route is given first.
void CPerson::PlaceAtPoint(int32_t pointId) {
    CField* field = CurrentField("PlaceAtPoint");
    if (!field) return;
    const int32_t count = static_cast<int32_t>(field->GetPoints().size());
    if (pointId < 0 || pointId >= count) {
        QVX::GetLog().WriteError("Person: PlaceAtPoint " + std::to_string(pointId) +
                                 " is no road point (the level has " + std::to_string(count) + ") - ignored");
        return;
    }
    m_currentPoint = pointId;
    SetPosition(field->GetPoints()[size_t(pointId)]->position);
}

// Looks through the whole route, including points already passed; the route also stays in place
// after the arrival.
bool CPerson::IsPointOnPath(int32_t pointId) const {
    for (int32_t id : m_route)
        if (id == pointId) return true;
    return false;
}

void CPerson::SwitchFieldLayer(int32_t a, int32_t b) {
    // A person on neither of the two layers goes to a.
    SetFieldLayer(GetFieldLayer() == a ? b : a);
    QVX::GetLog().Write("Changing field layer!");
}

// Leaves the clip hidden and disabled until WearClip shows it. Unless keepAsChild is set it is
// also detached, so DestroyChildren no longer reaches it and DestroyDetached has to free it.
void CPerson::PrepareClip(CBaseWidget* clip, bool keepAsChild, bool updatable) {
    if (!clip) return;
    clip->SetHotSpot(QVX::HS_MD, Vector());
    clip->SetVisible(false);
    clip->SetDisabled(true);
    if (!updatable) clip->SetUpdatable(false);
    if (!keepAsChild && clip->GetParent() == this) RemoveChild(clip);
}

CBaseWidget* CPerson::CreateShadow(const std::string& keyPrefix, float scale) {
    float x = 0.0f, y = 0.0f;
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) {
        if (config->HasFloat(keyPrefix + "_shadow_offset_x")) config->GetFloat(keyPrefix + "_shadow_offset_x", x);
        if (config->HasFloat(keyPrefix + "_shadow_offset_y")) config->GetFloat(keyPrefix + "_shadow_offset_y", y);
    }
    CBaseWidget* shadow = QVX::stratum::ui::CImageWidget::CreateWithTexture(kShadowImage);
    shadow->SetPositionF(x, y, 0.0f);
    shadow->SetScaleOne(scale);
    AddChild(shadow);
    return shadow;
}

// Swaps the worn clip: the old one is hidden, disabled and detached before the new one is shown
// and attached. The pointer in current must be null or still alive. A null clip just takes the old
// one off, and the clip already worn is left untouched.
void CPerson::WearClip(CBaseWidget*& current, CBaseWidget* clip, bool updatable) {
    if (clip == current) return;
    if (current) {
        current->SetVisible(false);
        current->SetDisabled(true);
        if (updatable) current->SetUpdatable(false);
        if (current->GetParent() == this) RemoveChild(current);
    }
    current = clip;
    if (!clip) return;
    clip->SetVisible(true);
    clip->SetOpacity(255.0f);
    clip->SetDisabled(false);
    if (updatable) clip->SetUpdatable(true);
    if (clip->GetParent() != this) AddChild(clip);
}

void CPerson::WearClipOnLayer(CBaseWidget* clip, int32_t layer, std::optional<float> speed) {
    WearClip(m_currentClip, clip, false);
    if (!clip) return;
    if (speed)
        if (auto* sprite = dynamic_cast<QVX::stratum::ui::CSpriteAnimationWidget*>(clip)) sprite->SetSpeed(*speed);
    clip->SetLayer(layer);
}

// Fills one row of eight directions per group and leaves null where the layout has no clip. The
// skipped group's row is not touched, while the unreported group is taken but its gaps are not
// listed. The tags of a group must be consecutive, because AppendMissingTags counts up from the
// tag of direction 0.
void CPerson::TakeClipRows(std::array<CBaseWidget*, 8>* rows, size_t groups, const SClipTake& take,
                           std::string& missing) {
    for (int32_t g = 0; g < int32_t(groups); ++g) {
        if (g == take.skipped) continue;
        bool absent[8] = {};
        for (int32_t d = 0; d < 8; ++d) {
            CBaseWidget* clip = GetChildByTag(take.tag(g, d), false);
            rows[g][size_t(d)] = clip;
            absent[d] = clip == nullptr;
            if (!clip) continue;
            PrepareClip(clip, false, take.updatable);
            if (take.taken) take.taken(g, clip);
        }
        if (g != take.unreported) AppendMissingTags(missing, take.tag(g, 0), absent);
    }
}

CBaseWidget* CPerson::TakeStandingClip(int32_t tag, std::string& missing) {
    CBaseWidget* clip = GetChildByTag(tag, false);
    if (clip) return clip;
    missing += " " + std::to_string(tag);
    // An empty sprite with the same tag takes the place of the absent clip, so the caller gets a
    // widget to work with and the gap is still reported.
    clip = QVX::stratum::ui::CSpriteAnimationWidget::Create();
    clip->SetTag(tag);
    AddChild(clip);
    return clip;
}

// Clips attached to this person are left to go with its children. The set makes sure that a clip
// used in several slots is destroyed once.
void CPerson::DestroyDetached(const std::set<CBaseWidget*>& clips) {
    for (CBaseWidget* clip : clips)
        if (clip->GetParent() != this) clip->Destroy();
}

// The old children go before the file is loaded, so that takeLooks finds the tags of the new
// layout. Position and layer are put back afterwards, as loading may overwrite them. A null
// idleTimeKey leaves idleTime at 0.
void CPerson::ReloadLayout(const std::string& screenFile, const char* idleTimeKey, float& idleTime,
                           const std::function<void()>& takeLooks) {
    const Vector position = GetPosition();
    const int32_t layer = GetLayer();
    DestroyChildren();
    idleTime = 0.0f;
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig(); config && idleTimeKey)
        config->GetFloat(idleTimeKey, idleTime);
    LoadFromXML(screenFile);
    takeLooks();
    SetPosition(position);
    SetLayer(layer);
    // A person already in a parent is not added again, so the hook is called by hand; an override
    // must therefore stand being run more than once.
    if (GetParent()) OnAddedToParent();
}

void CPerson::FreePersistent(CBaseWidget* widget) {
    if (!widget) return;
    // Detached first, so that the parent keeps no pointer to a deleted child.
    if (CBaseWidget* parent = widget->GetParent()) parent->RemoveChild(widget);
    // A persistent widget destroyed with its old parent (a level's field layer) has left the
    // registry; it is entered again so that this release deletes it.
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    if (!registry.IsLive(widget)) registry.Register(widget);
    widget->SetPersistent(false);
    widget->Destroy();
}

// Adds a whole missing row as a range and single gaps one by one: from first tag 16 either "
// 16-23" or, for directions 1 and 4, " 17 20". ReportMissingTags relies on the leading space and
// cuts it off.
void CPerson::AppendMissingTags(std::string& missing, int32_t firstTag, const bool (&absent)[8]) {
    int count = 0;
    for (bool a : absent) count += a ? 1 : 0;
    if (count == 8) {
        missing += " " + std::to_string(firstTag) + "-" + std::to_string(firstTag + 7);
        return;
    }
    for (int d = 0; d < 8; ++d)
        if (absent[d]) missing += " " + std::to_string(firstTag + d);
}

void CPerson::ReportMissingTags(const std::string& who, const std::string& path, const std::string& missing) {
    if (missing.empty()) return;
    const std::string tags = missing.substr(1);
    // Shared by all persons, so the same gap in the same layout is logged once per run however
    // many of them load it.
    static std::set<std::string> reported;
    if (!reported.insert(who + "|" + path + "|" + tags).second) return;
    QVX::GetLog().WriteError(who + " layout '" + path + "' lacks the tags " + tags +
                             ": the walk or standing clip stands in, a missing emitter stays off");
}

// A larger y gives a higher layer, and each field layer adds 1000: field layer 1 with y 250 and
// extra -5 gives 1245. The field layers stay apart as long as y remains below 1000.
int32_t CPerson::DepthOf(float y, float extra) const {
    return static_cast<int32_t>(float(m_fieldLayer) * 1000.0f + y + extra);
}

// Spares a layer change for small moves: on field layer 0 a person at layer 200 keeps it at y 207
// and is due at 208.
bool CPerson::IsRelayerDue(const Vector& position) const {
    return std::abs(GetLayer() - int32_t(position.y)) >= kRelayerStep;
}

void CPerson::MoveWithPost(CPostLink& post, const Vector& position) {
    // Decided once, before SetLayer changes the answer, so that person and post change layers
    // together and keep their order.
    const bool relayer = IsRelayerDue(position);
    post.Follow(position, relayer, DepthOf(position.y, float(kPostDepth)));
    if (relayer) SetLayer(DepthOf(position.y, 0.0f));
}

void CPerson::PopOut() {
    // Stops the walk without SetState, whose OnStateChanged hook could send the person off again
    // while it is vanishing.
    SetStateQuietly(State_Idle);
    auto* queue = QVX::stratum::helpers::CActionQueue::Create();
    queue->AddAction(new QVX::stratum::helpers::CHideAction(0.4f, this, kPopEasing, kThenNext));
    queue->AddAction(
        new QVX::stratum::helpers::CScaleToAction(0.2f, this, Vector(1.1f, 1.1f, 1.0f), kPopEasing, kThenNext));
    queue->AddAction(
        new QVX::stratum::helpers::CScaleToAction(0.2f, this, Vector(0.0f, 0.0f, 0.0f), kPopEasing, kThenNext));
    AddChild(queue);
}

IFieldObject* CPerson::Target() const { return m_action ? m_action->target : nullptr; }

// The cast goes across from the field object to its widget, so the result is null both without a
// target and for a target that is no widget.
CBaseWidget* CPerson::TargetWidget() const { return dynamic_cast<CBaseWidget*>(Target()); }

bool CPerson::TargetGives() const {
    const IFieldObject* target = Target();
    return target && target->HasGives();
}

bool CPerson::TargetIsBuilding() const {
    const IFieldObject* target = Target();
    return target && target->GetObjectClass() == 1;
}

// Tests a box of the target's size centred on its position, with the edge left out: at a width of
// 80, a distance of 39 is inside and 40 is not.
bool CPerson::IsAtTargetOutline() const {
    const CBaseWidget* target = TargetWidget();
    if (!target) return false;
    const Vector size = target->GetSize();
    const Vector at = target->GetPosition();
    const Vector here = GetPosition();
    return std::abs(at.x - here.x) < size.x * 0.5f && std::abs(at.y - here.y) < size.y * 0.5f;
}

int32_t CPerson::DirectionToTarget() const {
    const CBaseWidget* target = TargetWidget();
    if (!target) return m_direction;
    return DirectionIndex(GetPosition(), target->GetPosition(), m_directionCount);
}

void CPerson::GoHome(const char* who) {
    if (m_homePoint)
        GoToPoint(m_homePoint->id);
    else
        QVX::GetLog().WriteError(std::string(who) + ": no home point to walk back to - it stays");
}

void CPerson::HandBack(SGameAction* action) {
    if (action) CGameActionManager::GetInstance()->RemoveAction(action);
}

// Copies the goods and the description id now, because the target may have become something else
// when HandInCarried compares them. Without a template the goods are cleared, so those of an
// earlier order cannot be handed in.
void CPerson::KeepTargetRecord(const IFieldObject& target) {
    const SObjectConfig* config = target.GetTemplate();
    if (config)
        m_storedGives = config->gives;
    else
        m_storedGives.clear();
    m_storedDescription = target.GetDescriptionId();
}

void CPerson::HandInOrder() {
    // The order leaves the member first, so code called by the reward finds the person without
    // one; the local pointer keeps it alive until the end.
    const std::shared_ptr<SGameAction> order = std::move(m_action);
    m_action.reset();
    if (order) HandInCarried(*order);
}

void CPerson::StartLinger(int32_t job, float countdown) {
    SetJob(job);
    SetFree(true);
    // LingerRunsOut counts this down; a value of 0 or less means that it never runs out.
    m_idleCountdown = countdown;
}

bool CPerson::GiveUpOrder(const char* who, int32_t homeJob) {
    if (!m_action) return false;
    const std::shared_ptr<SGameAction> order = std::move(m_action);
    m_action.reset();
    // The local pointer keeps the order alive after the manager has let go of it, as its target is
    // still needed for the refund.
    HandBack(order.get());
    if (order->target) order->target->RefundRequirements();
    WalkHomeFree(who, homeJob);
    return true;
}

void CPerson::WalkHomeFree(const char* who, int32_t job) {
    // The walk starts before the job changes, so an OnStateChanged set off by GoHome still sees
    // the old job.
    GoHome(who);
    SetJob(job);
    SetFree(true);
}

void CPerson::HandInCarried(const SGameAction& order) {
    IFieldObject* target = order.target;
    if (!target || target->GetObjectClass() == 1) return;
    // A target that still has the stored description gives its own reward; one that has changed
    // since gives the goods copied by KeepTargetRecord.
    if (m_storedDescription == target->GetDescriptionId())
        target->GiveReward(nullptr);
    else
        target->GiveItems(m_storedGives);
}

void CPerson::StartTargetWork(std::function<void()> completed) {
    const std::shared_ptr<SGameAction> order = m_action;
    if (!order || !order->target) return;
    // The target may call back long after; by then this person may have been reset or given
    // another order, and it may even be gone.
    auto done = [this, weak = std::weak_ptr<SGameAction>(order), completed = std::move(completed)] {
        if (!QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(this)) return;
        const std::shared_ptr<SGameAction> still = weak.lock();
        if (!still || still != m_action) return;
        completed();
    };
    order->target->StartWork(done);
    // The work may finish inside StartWork and clear m_action, so the local order is used here.
    HandBack(order.get());
}

bool CPerson::LingerRunsOut(float seconds) {
    if (m_idleCountdown <= 0.0f) return false;
    m_idleCountdown -= seconds;
    if (m_idleCountdown > 0.0f) return false;
    m_idleCountdown = 0.0f;
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return !scene || !scene->IsLevelDone();
}

void CPerson::PlayIfPresent(const std::string& name) {
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) {
        QVX::SEngineServices::ReportMissing("sound service", "'" + name + "' not played");
        return;
    }
    // A name without a sound is skipped silently, whereas a missing sound service is reported
    // above.
    if (sounds->GetSound(name)) sounds->Play(name);
}
