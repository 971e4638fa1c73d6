/*
 * Carries a worker through one order after another. SetAction checks and keeps the order, the base
 * class walks the route, and turning idle runs Arrive, which starts the target's work according to
 * the job. When the work ends, OnWorkCompleted either sends the worker home with its load or lets
 * it linger, and ArriveHome hands the order in and frees the worker. The job also picks the clip
 * and the bonuses Update applies. Clips and emitters belong to the current skin and are replaced
 * together by ChangeSkin.
 */
#include "persons/Worker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/SoundManager.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/SpriteAnimationWidget.h"
#include "particles/EmmiterWidget.h"

using QVX::Vector;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kShadowScale = 0.75f;
// Below this much vertical movement the worker keeps its place in the field's order.
constexpr int32_t kResortStep = 8;
constexpr float kTrailBelow = -200.0f;

// The layout group each of the worker's clip groups is read from.
constexpr int32_t kLayoutGroup[CWorker::Group_Count] = {0, 1, 2, 5, 4, 6, 7, 0, 9, 10, 11, 12};

void Play(const std::string& name) { QVX::SEngineServices::PlaySound(name); }

// A level object, or a building's product standing on the field layer beside it: the target is
// only compared, never read, until it is known to be one of them.
bool IsOnField(const CField& field, const IFieldObject* target) {
    const auto& objects = field.GetObjects();
    if (std::find(objects.begin(), objects.end(), target) != objects.end()) return true;
    const CBaseWidget* layer = field.GetFieldLayer();
    if (!layer) return false;
    const auto& children = layer->GetChildren();
    return std::any_of(children.begin(), children.end(),
                       [target](CBaseWidget* child) { return dynamic_cast<IFieldObject*>(child) == target; });
}

}  // namespace

CWorker* CWorker::Create() { return CreateWidget<CWorker>(); }

// A group's index is not its number in the layout: index 3 maps to layout group 5, so its clip for
// direction 2 has the tag 1000 + 100 x 5 + 2 = 1502.
int32_t CWorker::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CWorker::~CWorker() { FreeLooks(); }

void CWorker::Init() {
    // Cleared ahead of CPerson::Init because the state change in there already runs
    // OnStateChanged, which reads m_trail.
    m_trail = nullptr;
    CPerson::Init();
    SetPersonType(Type_Worker);
    m_currentClip = nullptr;
    m_action.reset();
    ChangeSkin(kDefaultSkin);
    SetSpeed(kWalkSpeed);
    m_idleCountdown = 0.0f;
}

CBaseWidget* CWorker::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

// The emitters are persistent and usually sit in the worker's parent, so they would outlive the
// worker's children unless freed here. One clip may fill several cells of the table; the clips are
// gathered in a set first, so each is destroyed once. Both the destructor and ChangeSkin come
// through here, hence the cleared pointers.
void CWorker::FreeLooks() {
    FreePersistent(m_trail);
    FreePersistent(m_dust);
    m_trail = m_dust = nullptr;
    DestroyDetachedClips(m_clips, {m_idleClip});
    m_clips = {};
    m_idleClip = m_currentClip = nullptr;
}

void CWorker::ChangeSkin(const std::string& screenFile) {
    if (screenFile == m_skinPath) return;
    m_skinPath = screenFile;
    FreeLooks();
    // The shadow is a child and goes with the other children in the reload, so only the pointer is
    // dropped.
    m_shadow = nullptr;
    // The new looks are picked before the worker rejoins its parent, so OnAddedToParent finds the
    // new emitters and can move them over.
    ReloadLayout(screenFile, "worker_idle_time", m_idleTime, [&] {
        m_shadow = CreateShadow("worker", kShadowScale);
        m_shadow->SetVisible(false);
        std::string missing;
        TakeClips(missing);
        TakeEmitters(missing);
        ReportMissingTags("Worker", screenFile, missing);
        SetAnimation(m_idleClip);
        m_jumping = false;
        m_onLadder = false;
    });
}

void CWorker::TakeClips(std::string& missing) {
    m_idleClip = GetChildByTag(kStandingTag, false);
    if (!m_idleClip) missing += " " + std::to_string(kStandingTag);
    struct SFrames {
        EClipGroup group;
        std::vector<int32_t> frames;
        void (CWorker::*effect)();
    };
    // Ties hits and sounds to frames of the sprites: a Group_Break clip calls HitTarget at frames
    // 47 and 166, so the target is hit twice in one run of the clip. The numbers follow the
    // artwork and have to change with its timing.
    const SFrames callbacks[] = {
        {Group_Break, {47, 166}, &CWorker::HitTarget},
        {Group_Clear, {189, 200, 218, 225}, &CWorker::HitTarget},
        {Group_Repair, {167, 234}, &CWorker::HitTarget},
        {Group_FoodTree, {212, 253}, &CWorker::PlayCarryTreeSound},
        {Group_Tower, {601}, &CWorker::PlayShootSound},
    };
    SClipTake take;
    take.tag = [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); };
    // Holding `callbacks` by reference is enough, as `take` is used up before this method returns.
    // The frame callbacks live on with the sprite and therefore copy the effect.
    take.taken = [this, &callbacks](int32_t g, CBaseWidget* clip) {
        for (const SFrames& entry : callbacks) {
            if (entry.group != g) continue;
            if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip))
                for (int32_t frame : entry.frames) sprite->SetFrameCallback(frame, [this, f = entry.effect] { (this->*f)(); });
        }
    };
    // The clips start without updates; SetAnimation turns them on for the worn clip alone, so
    // frame callbacks of hidden clips stay quiet.
    take.updatable = false;
    take.skipped = Group_Jump;
    TakeClipTable(m_clips, take, missing);
    PrepareClip(m_idleClip, true, false);
    // Before the jump row is copied, so that holes are closed first: without a walk clip for
    // direction 3, that cell gets the standing clip and the jump in direction 3 gets it too.
    FillMissingClips(m_clips, Group_Walk, m_idleClip);
    // The jump shows the walk clip of its direction.
    for (size_t d = 0; d < 8; ++d) m_clips[Group_Jump][d] = m_clips[Group_Walk][d];
}

void CWorker::TakeEmitters(std::string& missing) {
    m_trail = dynamic_cast<CEmmiterWidget*>(GetChildByTag(kTrailTag, true));
    m_dust = dynamic_cast<CEmmiterWidget*>(GetChildByTag(kDustTag, true));
    if (!m_trail) missing += " " + std::to_string(kTrailTag);
    if (!m_dust) missing += " " + std::to_string(kDustTag);
    for (CEmmiterWidget* emitter : {m_trail, m_dust}) {
        if (!emitter) continue;
        emitter->Stop();
        emitter->SetPersistent(true);
    }
    m_trailOffset = Vector();
    if (m_trail) {
        // The place given in the layout becomes an offset from the worker. The emitter itself
        // stays at the origin, and OnMove shifts its emission point instead.
        m_trailOffset = m_trail->GetPosition();
        m_trail->SetPosition(Vector());
    }
}

// The emitters belong beside the worker, not on it. Fresh from a layout they are still its
// children and are moved; after ResetAction they have no parent and are added again.
void CWorker::OnAddedToParent() {
    CBaseWidget* parent = GetParent();
    if (!parent) return;
    for (CEmmiterWidget* emitter : {m_trail, m_dust}) {
        if (!emitter) continue;
        if (!emitter->GetParent())
            parent->AddChild(emitter);
        else if (emitter->GetParent() != parent)
            emitter->MoveToParent(parent, false);
    }
}

void CWorker::SetAnimation(CBaseWidget* clip) {
    if (clip == m_currentClip) return;
    WearClip(m_currentClip, clip, true);
    SetOpacity(255.0f);
}

ReturnCodes CWorker::Update(float seconds) {
    const ReturnCodes result = CPerson::Update(seconds);
    const int job = GetJob();
    float factor = 1.0f;
    bool trail = false;
    float value = 1.0f;
    // Both tests are ranges over the job constants, so the order of those constants matters when a
    // job is added. With a walking bonus of 1.5 and a "shoes" effect of 1.2 the factor becomes
    // 1.8; a job in neither range keeps 1.
    if ((job >= Job_ToTake && job <= Job_ToCustom) || job == Job_Home) {
        if (WalkingBonus(value)) {
            factor = value;
            // Only on the road: a worker resting at home in its walking-home job leaves no trail.
            trail = GetState() == State_Moving;
        }
        if (BoosterEffect("shoes", value)) factor *= value;
    } else if (job >= Job_WorkFacing && job <= Job_WorkWithDust) {
        if (WorkingBonus(value)) factor = value;
        if (BoosterEffect("boots", value)) factor *= value;
    }
    // Set on every frame, so the clip falls back to normal speed as soon as a bonus runs out.
    if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(m_currentClip)) sprite->SetSpeed(factor);
    if (m_trail) {
        if (trail && m_trail->IsStopped())
            m_trail->Play(0.0f);
        else if (!trail && !m_trail->IsStopped())
            m_trail->Stop();
    }

    // A large target is reached at its outline; a building in repair only at its road point.
    const int walking = GetJob();
    // Turning idle runs Arrive within this same frame and may change the job, which is why the
    // linger test below asks for it again.
    if (walking >= Job_ToTake && walking <= Job_ToTower && GetState() == State_Moving &&
        !(walking == Job_ToRepair && TargetIsBuilding()) && IsAtTargetOutline())
        SetState(State_Idle);

    if (GetJob() == Job_Linger && LingerRunsOut(seconds)) {
        WalkHomeFree("Worker", Job_Home);
        // SetDirection is called only when the direction changes; a worker leaving the way it last
        // faced would otherwise walk in its standing clip.
        ShowClip(Group_Walk, GetDirection());
    }
    return result;
}

void CWorker::OnMove(const Vector& position) {
    if (m_trail) {
        const Vector scale = m_trail->GetScale();
        const Vector point = position + m_trailOffset;
        // Divided by the scale so that the emitter's own scaling cancels out: at x 300 with an
        // offset of 10 and a scale of 0.5 this gives 620, which scales back to 310. An axis with
        // scale zero is passed undivided.
        m_trail->SetEmissionOffset(Vector(scale.x != 0.0f ? point.x / scale.x : point.x,
                                          scale.y != 0.0f ? point.y / scale.y : point.y,
                                          scale.z != 0.0f ? point.z / scale.z : point.z));
    }
    // On layer 300, a y of 307.9 is cut to 307, a difference of 7, and nothing is re-sorted; at
    // 308 the difference is 8 and the worker and its trail both get new layers.
    if (std::abs(GetLayer() - static_cast<int32_t>(position.y)) < kResortStep) return;
    SetLayer(DepthOf(position.y, 0.0f));
    if (m_trail) m_trail->SetLayer(DepthOf(position.y, kTrailBelow));
}

void CWorker::SetDirection(int32_t direction) {
    const int job = GetJob();
    // Ladder and jump outrank the job, and they keep the direction stored on entering them,
    // whatever direction the segment has.
    if (m_onLadder)
        SetAnimation(GetClip(Group_Ladder, m_ladderDirection));
    else if (m_jumping)
        SetAnimation(GetClip(Group_Jump, m_jumpDirection));
    else if (job == Job_Home && Target() && !TargetIsBuilding() && TargetGives())
        ShowClip(Group_Carry, direction);
    else if (job == Job_ToCustom) {
        // Without anything to bring along the clip shown stays.
        if (Target() && TargetNeeds()) ShowClip(Group_Carry, direction);
    } else if (job == Job_ToTake && Target() && TargetNeeds())
        ShowClip(Group_Carry, direction);
    else
        ShowClip(Group_Walk, direction);
}

// A climb lies between two ladder points: the first one of either type starts it, and meeting
// another while m_onLadder is set ends it. Any point that is neither ladder nor jump ends both
// modes.
void CWorker::SetMoveMode(int32_t pointType) {
    const int32_t last = GetLastDirection();
    const bool known = last >= 0 && last < 8;
    switch (pointType) {
        case SGamePoint::kLadder:
            if (m_onLadder) {
                EndLadder();
                return;
            }
            m_ladderDirection = known ? last : 0;
            break;
        // A last direction of 6 becomes (6 + 4) % 8 = 2; when the last direction is unknown, the
        // one stored earlier is kept.
        case SGamePoint::kLadderUp:
            if (m_onLadder) {
                EndLadder();
                return;
            }
            // Climbing from the other end faces the other way.
            if (known) m_ladderDirection = (last + 4) % 8;
            break;
        case SGamePoint::kJump:
            m_jumpDirection = known ? last : 0;
            SetAnimation(GetClip(Group_Jump, m_jumpDirection));
            m_jumping = true;
            SetSpeed(kJumpSpeed);
            return;
        default:
            EndLadder();
            return;
    }
    SetAnimation(GetClip(Group_Ladder, m_ladderDirection));
    m_onLadder = true;
    SetSpeed(kLadderSpeed);
}

void CWorker::EndLadder() {
    m_onLadder = false;
    m_jumping = false;
    SetSpeed(kWalkSpeed);
}

void CWorker::OnStateChanged() {
    if (GetState() == State_Moving) {
        // ArriveHome and ResetAction hide the worker, and a new skin starts with its shadow
        // hidden, so setting off has to show both.
        SetVisible(true);
        if (m_shadow) m_shadow->SetVisible(true);
        if (GetJob() == Job_ToCustom && Target() && TargetNeeds()) ShowClip(Group_Carry, GetDirection());
    } else if (GetState() == State_Idle) {
        if (m_trail && !m_trail->IsStopped()) m_trail->Stop();
        Arrive();
    }
}

bool CWorker::TargetNeeds() const {
    const IFieldObject* target = Target();
    const SObjectConfig* config = target ? target->GetTemplate() : nullptr;
    return config && !config->needs.empty();
}

void CWorker::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

// Without a target widget there is nothing to face, and the worn clip stays.
void CWorker::ShowClipFacingTarget(EClipGroup group) {
    if (!TargetWidget()) return;
    ShowClip(group, DirectionToTarget());
}

void CWorker::Arrive() {
    const int job = GetJob();
    if (job == Job_Home) {
        ArriveHome();
        return;
    }
    if (job < Job_ToTake || job > Job_ToOther) return;
    if (!Target()) {
        // The order is gone: nothing to work, back home.
        m_action.reset();
        GoHome("Worker");
        SetJob(Job_Home);
        SetFree(false);
        return;
    }
    switch (job) {
        case Job_ToTake: {
            // Kept: the route home may run a step script that drops the order.
            const std::shared_ptr<SGameAction> order = m_action;
            GoHome("Worker");
            if (IFieldObject* target = order->target) {
                // No completion is passed: the worker is already sent home and does not wait for
                // this work to end.
                target->StartWork(nullptr);
                if (TargetGives()) {
                    ShowClip(Group_Carry, GetDirection());
                    Play("game_resource_pickup");
                }
            }
            SetJob(Job_Home);
            SetFree(false);
            // The order leaves the queue now, while m_action, if still set, keeps the record for
            // the hand-in at home.
            HandBack(order.get());
            return;
        }
        case Job_ToBreak:
            SetJob(Job_WorkFacing);
            // Stores the same order again, but the marker form also places the dust on the target,
            // which has to happen before it plays.
            SetAction(m_action, true);
            if (m_dust) m_dust->Play(0.0f);
            ShowClipFacingTarget(Group_Break);
            SetFree(false);
            WorkWith(Completion_B);
            return;
        case Job_ToRepair:
        case Job_ToOther:
            SetJob(Job_WorkWithDust);
            SetAction(m_action, true);
            if (m_dust) m_dust->Play(0.0f);
            ShowClipFacingTarget(job == Job_ToRepair ? Group_Repair : Group_Custom);
            SetFree(false);
            WorkWith(Completion_C);
            return;
        case Job_ToClear:
        case Job_ToFoodTree:
            SetJob(Job_WorkOnArrival);
            ShowClip(job == Job_ToClear ? Group_Clear : Group_FoodTree, GetDirection());
            SetFree(false);
            WorkWith(job == Job_ToClear ? Completion_D : Completion_E);
            return;
        default: {
            // Indexed by the distance from Job_ToCustom, so the entries must follow the order of
            // the job constants: Job_ToCustom + 2 shows Group_Acid. A further job reaching this
            // case needs its own entry here.
            static constexpr EClipGroup kGroups[] = {Group_Custom, Group_Paint, Group_Acid, Group_Tower};
            SetJob(Job_WorkFacing);
            ShowClipFacingTarget(kGroups[job - Job_ToCustom]);
            SetFree(false);
            WorkWith(Completion_A);
            return;
        }
    }
}

// Called last in each branch of Arrive: a completion that ran at once would set the job and the
// free flag itself, and later lines would overwrite them. The bare `this` holds because
// StartTargetWork drops the callback once the person is gone.
void CWorker::WorkWith(ECompletion completion) {
    StartTargetWork([this, completion] { OnWorkCompleted(completion); });
}

void CWorker::OnWorkCompleted(ECompletion completion) {
    switch (completion) {
        case Completion_B:
        case Completion_C:
            if (m_dust) m_dust->Stop();
            break;
        default:
            break;
    }
    switch (completion) {
        case Completion_A:
        case Completion_B:
            if (TargetGives())
                CarryHome(true);
            else
                Linger();
            return;
        // A building hands out its own results, so the worker has nothing to carry and lingers
        // even when the building gives something.
        case Completion_C:
            if (TargetGives() && !TargetIsBuilding())
                CarryHome(true);
            else
                Linger();
            return;
        case Completion_D:
            Linger();
            return;
        case Completion_E:
            CarryHome(false);
            return;
    }
}

void CWorker::CarryHome(bool withSound) {
    GoHome("Worker");
    // While GoHome sets the route the job is still the work job, for which SetDirection picks the
    // walk clip; the load therefore has to be shown here.
    ShowClip(Group_Carry, GetDirection());
    SetJob(Job_Home);
    SetFree(false);
    if (withSound) Play("game_resource_pickup");
}

// The worker counts as free while it stands here. Update runs the countdown only in this job, so a
// new job ends the lingering.
void CWorker::Linger() {
    SetAnimation(m_idleClip);
    StartLinger(Job_Linger, m_idleTime);
}

void CWorker::ArriveHome() {
    HandInOrder();
    SetVisible(false);
    if (m_trail) m_trail->Stop();
    // Freed last, so that a worker coming home busy is not offered a new order while the hand-in
    // may be running scripts.
    SetFree(true);
}

// Works in three ways: a null order drops the current one, the marker form keeps the order and
// sets up the dust, and the plain form checks the target before taking the order. A refused order
// also clears the one held before.
void CWorker::SetAction(std::shared_ptr<SGameAction> action, bool marker) {
    if (!action) {
        m_action.reset();
        return;
    }
    if (marker) {
        m_action = std::move(action);
        CBaseWidget* target = TargetWidget();
        if (!m_dust || !target) return;
        m_dust->SetLayer(target->GetLayer() + 1);
        m_dust->SetPosition(target->GetPosition());
        const Vector size = target->GetSize();
        // The zone reaches half the longer side: a target of 120 by 80 gets a radius of 60.
        m_dust->SetCircleZone(0.0f, std::max(size.x, size.y) * 0.5f);
        return;
    }
    IFieldObject* target = action->target;
    const CField* field = FieldOrNull();
    const bool onField = target && field && IsOnField(*field, target);
    // The order of the tests matters: GetPoint is reached only for a target found on the field, so
    // a pointer to a deleted object is never followed.
    if (!onField || !target->GetPoint()) {
        QVX::GetLog().WriteError(std::string("Worker: the order's target is ") +
                                 (onField ? "off the road" : "not on the field") + " - the order is handed back");
        HandBack(action.get());
        m_action.reset();
        return;
    }
    m_action = std::move(action);
    // Noted now because the target may no longer be there when the worker comes home. `action` is
    // empty after the move, so the pointer copied earlier is used.
    KeepTargetRecord(*target);
}

void CWorker::CancelAction() { GiveUpOrder("Worker", Job_Home); }

void CWorker::ResetAction() {
    SetVisible(false);
    SetOpacity(255.0f);
    m_action.reset();
    // SetState would run Arrive while the old job is still set; with the order already dropped, a
    // worker on its way to a target would be sent walking home.
    SetStateQuietly(State_Idle);
    SetFree(true);
    SetJob(Job_Ready);
    for (CEmmiterWidget* emitter : {m_trail, m_dust}) {
        if (!emitter) continue;
        emitter->ClearParticles();
        emitter->Stop();
        // Being persistent, the emitters survive this and wait without a parent until
        // OnAddedToParent puts them back.
        if (CBaseWidget* parent = emitter->GetParent()) parent->RemoveChild(emitter);
    }
    SetHeld(false);
    m_onLadder = m_jumping = false;
    SetSpeed(kWalkSpeed);
    m_idleCountdown = 0.0f;
    SetFieldLayer(0);
}

void CWorker::PlayRandomVoice() {
    // Remainders 0 to 19 stay silent and 20 to 40 speak, so 21 of 41 calls, about half, play a
    // voice.
    if (QVX::Rand15() % 41 < 20) return;
    if (m_skinPath == kDefaultSkin)
        Play("person_zombie_" + std::to_string(QVX::Rand15() % 5 + 1));
    else
        Play("person_prince_" + std::to_string(QVX::Rand15() % 2 + 1));
}

void CWorker::HitTarget() {
    if (IFieldObject* target = Target()) target->OnHit();
}

void CWorker::PlayShootSound() {
    // The frame can come up after the order was dropped, and then no shot is heard.
    if (m_action) Play("game_2_shoot");
}

void CWorker::PlayCarryTreeSound() { Play("game_carry_tree"); }
