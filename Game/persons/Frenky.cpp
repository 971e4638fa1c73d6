/*
 * Runs the companion's errands by job code. The end of a walk reaches Arrive through
 * OnStateChanged, and Arrive starts the work that the walking job calls for. The work's callback
 * lands in OnWorkCompleted, which drops the order and sends the companion home, where ArriveHome
 * puts it back to Job_Home. Walks to posts and towers can also end early in Update, at the
 * target's outline, and walks to posts are planned anew by ChasePost, since the person there may
 * have moved. Its clips come from a layout and are worn one at a time.
 */
#include "persons/Frenky.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/Random.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/PostPerson.h"
#include "helpers/SpriteAnimationWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kShadowScale = 0.85f;
// From this configuration generation on the companion casts no shadow.
constexpr int32_t kShadowlessVersion = 3;
// Indexed by EClipGroup, so the order must match that enum. The layout's numbers have a gap:
// Group_Dangerous is 3 here but 4 in the layout.
constexpr int32_t kLayoutGroup[CFrenky::Group_Count] = {0, 1, 2, 4};
// Closer than this to where the post stands, a straight walk has reached it.
constexpr float kAtPost = 1.0f;

// Relies on the walking jobs being consecutive, 3 to 8. Working and fighting jobs start at 9 and
// fall outside, which is what keeps an order from being cancelled once its work has begun.
bool WalkingToTarget(int job) { return job >= CFrenky::Job_ToGuardPost && job <= CFrenky::Job_ToDangerous; }

}  // namespace

CFrenky* CFrenky::Create() { return CreateWidget<CFrenky>(); }

int32_t CFrenky::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CFrenky::~CFrenky() { FreeLooks(); }

void CFrenky::Init() {
    CPerson::Init();
    SetPersonType(Type_Frenky);
    m_currentClip = nullptr;
    m_action.reset();
    SetSpeed(kWalkSpeed);
    ChangeSkin(kDefaultSkin);
    m_currentClip = nullptr;
    SetFree(true);
    m_skinPath.clear();
    m_arrivedAtTarget = false;
    m_straightToPost = false;
    m_activated = false;
}

CBaseWidget* CFrenky::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

void CFrenky::FreeLooks() {
    // The standing clip is not in the table, so it is passed along separately. All pointers are
    // cleared afterwards, because none of these clips may be worn again.
    DestroyDetachedClips(m_clips, {m_standingClip});
    m_clips = {};
    m_standingClip = m_currentClip = nullptr;
}

void CFrenky::ChangeSkin(const std::string& screenFile) {
    m_skinPath = screenFile;
    FreeLooks();
    m_shadow = nullptr;
    float unusedIdle = 0.0f;
    ReloadLayout(screenFile, "frenky_idle_time", unusedIdle, [&] {
        if (GetVersion() < kShadowlessVersion) m_shadow = CreateShadow("frenky", kShadowScale);
        std::string missing;
        TakeClips(missing);
        ReportMissingTags("Companion", screenFile, missing);
    });
}

void CFrenky::TakeClips(std::string& missing) {
    m_standingClip = TakeStandingClip(kAnimationTag, missing);
    SClipTake take;
    take.tag = [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); };
    take.taken = [this](int32_t g, CBaseWidget* clip) {
        // Each attack clip gets the callbacks, though the same clips are also worn against posts
        // and marked objects; PlayTowerSound therefore checks the job before it rings.
        if (g == Group_Attack)
            if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip))
                for (int32_t frame : kTowerFrames) sprite->SetFrameCallback(frame, [this] { PlayTowerSound(); });
    };
    TakeClipTable(m_clips, take, missing);
    // Unlike the hero's, the standing clip leaves the companion until it stands in the open.
    PrepareClip(m_standingClip, false, true);
    FillMissingClips(m_clips, Group_Walk, m_standingClip);
}

void CFrenky::SetAnimation(CBaseWidget* clip) { WearClip(m_currentClip, clip, false); }

void CFrenky::ShowActiveLook() { SetAnimation(m_standingClip); }

void CFrenky::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CFrenky::ShowFacingTarget(EClipGroup group) {
    // Standing right on the target there is no way to face: the way it came stays.
    const CBaseWidget* target = TargetWidget();
    const bool onIt = target && target->GetPosition().x == GetPosition().x && target->GetPosition().y == GetPosition().y;
    ShowClip(group, onIt ? GetDirection() : DirectionToTarget());
}

void CFrenky::OnMove(const Vector& position) { SetLayer(DepthOf(position.y, 0.0f)); }

void CFrenky::SetDirection(int32_t direction) { ShowClip(Group_Walk, direction); }

void CFrenky::OnStateChanged() {
    if (GetState() == State_Moving) {
        SetVisible(true);
        m_arrivedAtTarget = false;
    } else if (GetState() == State_Idle) {
        Arrive();
    }
}

IPostPerson* CFrenky::PostPerson() const {
    const IFieldObject* target = Target();
    return target ? target->GetPostPerson() : nullptr;
}

void CFrenky::Arrive() {
    const int job = GetJob();
    if (job == Job_WalkHome) {
        ArriveHome();
        return;
    }
    // Going idle under any other job, such as Job_Working or a fight, is not an arrival and must
    // not start work a second time.
    if (!WalkingToTarget(job)) return;
    if (!Target()) {
        // The order is gone: nothing to work, back home.
        m_action.reset();
        GoHomeWalking();
        return;
    }
    switch (job) {
        case Job_ToGuardPost:
        case Job_ToMummyPost:
            // The end of a route alone does not start a fight. The flag is set by Update at the
            // post's outline; without it ArriveNearPost decides whether to fight or to walk on.
            if (!m_arrivedAtTarget) {
                ArriveNearPost();
                return;
            }
            FightPost(job == Job_ToGuardPost ? Job_FightGuard : Job_FightMummy);
            return;
        case Job_ToTower: WorkWith(Job_AttackTower, Group_Attack, Completion_G); return;
        case Job_ToRepair:
            PlayIfPresent(kRepairSound);
            WorkWith(Job_Working, Group_Repair, Completion_R);
            return;
        case Job_ToAttack: WorkWith(Job_Working, Group_Attack, Completion_G); return;
        // Only Job_ToDangerous is left here, as the check above lets just the walking jobs
        // through.
        default: WorkWith(Job_Working, Group_Dangerous, Completion_G); return;
    }
}

void CFrenky::ArriveNearPost() {
    const bool straight = m_straightToPost;
    // Cleared before ChasePost below, which may set it again for another straight stretch.
    m_straightToPost = false;
    if (straight) {
        // The end of the last stretch: there, unless the post walked on meanwhile.
        const CBaseWidget* post = TargetWidget();
        const Vector at = post ? post->GetPosition() : GetPosition();
        const Vector here = GetPosition();
        if (IsAtTargetOutline() || (std::abs(at.x - here.x) < kAtPost && std::abs(at.y - here.y) < kAtPost)) {
            m_arrivedAtTarget = true;
            FightPost(GetJob() == Job_ToGuardPost ? Job_FightGuard : Job_FightMummy);
            return;
        }
    }
    ChasePost(false);
}

void CFrenky::ChasePost(bool keepSame) {
    IFieldObject* post = Target();
    CBaseWidget* postWidget = TargetWidget();
    CField* field = FieldOrNull();
    if (!post || !postWidget || !field) return;
    const SGamePoint* goal = post->GetPoint();
    const int32_t count = static_cast<int32_t>(field->GetPoints().size());
    const int32_t here = GetCurrentPointId();
    std::vector<int32_t> route;
    // With no goal, or with the companion off the known points, the route stays empty and the
    // straight walk below is used instead.
    if (goal && here >= 0 && here < count) route = field->FindPath(here, goal->id);
    if (route.size() >= 3) {
        if (keepSame) {
            // The rest of the route being walked, from the point just reached.
            const std::vector<int32_t>& path = GetPath();
            const int32_t index = GetRouteIndex();
            // A route still valid is left running. With path 4, 7, 9, 12 and index 1, the rest is
            // 7, 9, 12; if the fresh search from point 7 gives the same, nothing changes, and if
            // the guard has moved on, the new route replaces the old.
            if (GetMovementKind() == Movement_Route && index >= 0 && index < int32_t(path.size()) &&
                std::vector<int32_t>(path.begin() + index, path.end()) == route)
                return;
        }
        // From the point the companion stands on: that point's step script has run already.
        route.erase(route.begin());
        SetPath(route);
        return;
    }
    // The last stretch: straight to where the post stands, facing it.
    ShowClip(Group_Walk, DirectionToTarget());
    // Set before the walk begins, so that its end is read as the last stretch in ArriveNearPost
    // and not as the end of a route.
    m_straightToPost = true;
    MoveToPosition(postWidget->GetPosition());
}

void CFrenky::OnPointReached() {
    // Only a guard post is chased point by point. A mummy post's route is kept until it ends, and
    // ArriveNearPost then searches again.
    if (GetJob() != Job_ToGuardPost || m_arrivedAtTarget || GetState() != State_Moving) return;
    // A route just set up by the arrival is still on its way to its first point.
    if (GetMovementKind() != Movement_Route || GetRouteIndex() < 0 || !Target()) return;
    ChasePost(true);
}

void CFrenky::FightPost(int32_t fightJob) {
    m_arrivedAtTarget = false;
    ShowFacingTarget(Group_Attack);
    if (IPostPerson* person = PostPerson()) person->FaceAttacker(this);
    // The job must be in place before the work starts: OnWorkCompleted reads it to tell a guard
    // fight from a mummy fight.
    SetJob(fightJob);
    SetFree(false);
    StartTargetWork([this] { OnWorkCompleted(Completion_P); });
}

void CFrenky::WorkWith(int32_t job, EClipGroup group, ECompletion completion) {
    SetJob(job);
    ShowFacingTarget(group);
    SetFree(false);
    StartTargetWork([this, completion] { OnWorkCompleted(completion); });
}

void CFrenky::OnWorkCompleted(ECompletion completion) {
    // Let go first: the vanishing post below may ask the companion to give up its order.
    const std::shared_ptr<SGameAction> order = std::move(m_action);
    m_action.reset();
    // Read before GoHomeWalking, which replaces it with Job_WalkHome.
    const int job = GetJob();
    if (completion == Completion_R) PlayIfPresent(kRepairSound);
    if (completion == Completion_P && order && order->target) {
        if (IPostPerson* person = order->target->GetPostPerson()) {
            person->Disappear();
            // A null attacker tells the guard that the fight is over; CGuard then takes the
            // building it was heading for off the damaged list.
            if (job == Job_FightGuard) person->FaceAttacker(nullptr);
        }
    }
    GoHomeWalking();
}

void CFrenky::GoHomeWalking() {
    m_straightToPost = false;
    WalkHomeFree("Companion", Job_WalkHome);
    ShowClip(Group_Walk, GetDirection());
}

void CFrenky::ArriveHome() {
    m_action.reset();
    m_arrivedAtTarget = false;
    // An activated companion waits in the open in its standing clip; otherwise it disappears from
    // view until it next moves.
    if (m_activated)
        SetAnimation(m_standingClip);
    else
        SetVisible(false);
    SetJob(Job_Home);
    SetFree(true);
}

ReturnCodes CFrenky::Update(float seconds) {
    const ReturnCodes result = CPerson::Update(seconds);
    // A post or a tower is reached at its outline, wherever its person has walked to.
    const int job = GetJob();
    // Covers jobs 3 to 5, the two posts and the tower. Repairs and marked objects are worked on
    // only when the walk itself ends. The flag goes up before the state turns idle, because Arrive
    // needs it to start a post fight.
    if (job >= Job_ToGuardPost && job <= Job_ToTower && GetState() == State_Moving && Target() &&
        IsAtTargetOutline()) {
        m_arrivedAtTarget = true;
        m_straightToPost = false;
        SetState(State_Idle);
    }
    return result;
}

void CFrenky::SetAction(std::shared_ptr<SGameAction> action) {
    m_action = std::move(action);
    m_arrivedAtTarget = false;
    m_straightToPost = false;
}

void CFrenky::CancelAction() {
    if (!m_action || !WalkingToTarget(GetJob())) return;
    m_arrivedAtTarget = false;
    m_straightToPost = false;
    GiveUpOrder("Companion", Job_WalkHome);
}

bool CFrenky::CancelOrderOnPost(IFieldObject* post) {
    CField* field = FieldOrNull();
    auto* companion = field ? dynamic_cast<CFrenky*>(field->GetFrenky()) : nullptr;
    if (!post) return false;
    // CancelAction returns silently when there is no order or the work has begun, so its
    // conditions are repeated here; true then means an order was really given up.
    if (companion && companion->Target() == post && companion->m_action && WalkingToTarget(companion->GetJob())) {
        companion->CancelAction();
        return true;
    }
    return CGameActionManager::GetInstance()->TryRemoveQueued(post);
}

void CFrenky::ResetAction() {
    m_action.reset();
    SetHeld(false);
    // Set quietly because a stop handled by Arrive, with a walking job left over and the order
    // gone, would send the companion home.
    SetStateQuietly(State_Idle);
    SetFree(true);
    m_activated = false;
    m_arrivedAtTarget = false;
    m_straightToPost = false;
    SetFieldLayer(0);
}

void CFrenky::PlayRandomVoice() { PlayIfPresent("person_frenky_" + std::to_string(QVX::Rand15() % 2 + 1)); }

void CFrenky::PlayTowerSound() {
    if (GetJob() == Job_AttackTower) PlayIfPresent(kTowerSound);
}
