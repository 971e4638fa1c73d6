/*
 * Runs the hero: it walks to an order's target, works there and brings the reward home, and on the
 * way it climbs ladders and flies as a bat. The job code and m_workStarted drive the order: a
 * stopped walk reaches Arrive, which starts the target's work, and OnWorkCompleted leads home at
 * once or after lingering. SetMoveMode handles special route points, and its ladder and flight
 * flags decide which clip SetDirection picks. The puff emitter lives beside the hero in its
 * parent, so it is attached, moved and freed separately from the clips.
 */
#include "persons/Morvane.h"

#include <set>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kShadowScale = 0.75f;
// Indexed by EClipGroup, so the order must match the enum. The layout numbers have gaps: Group_Bat
// is 3 but uses layout group 4, and Group_Super is 4 but uses 6.
constexpr int32_t kLayoutGroup[CMorvane::Group_Count] = {0, 1, 2, 4, 6, 7, 8};

}  // namespace

CMorvane* CMorvane::Create() { return CreateWidget<CMorvane>(); }

int32_t CMorvane::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CMorvane::~CMorvane() { FreeLooks(); }

void CMorvane::Init() {
    CPerson::Init();
    SetPersonType(Type_Morvane);
    // ChangeSkin takes a null current clip as standing, so the standing clip it puts on is left
    // visible.
    m_currentClip = nullptr;
    m_action.reset();
    m_idleCountdown = 0.0f;
    SetSpeed(kWalkSpeed);
    m_onLadder = false;
    m_form = 0;
    ChangeSkin(kDefaultSkin);
    SetAnimation(m_standingClip);
    SetFree(true);
    m_skinPath.clear();
}

CBaseWidget* CMorvane::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

CBaseWidget* CMorvane::GetLadderClip(int32_t index) const {
    return index >= 0 && index < 3 ? m_ladderClips[size_t(index)] : nullptr;
}

void CMorvane::FreeLooks() {
    // The puff is persistent and may hang on the hero's parent, or on nothing after ResetAction,
    // so it is freed by itself and not along with the clips.
    FreePersistent(m_puff);
    m_puff = nullptr;
    DestroyDetachedClips(m_clips, {m_ladderClips[0], m_ladderClips[1], m_ladderClips[2], m_standingClip});
    m_clips = {};
    m_ladderClips = {};
    m_standingClip = m_currentClip = nullptr;
}

void CMorvane::ChangeSkin(const std::string& screenFile) {
    if (screenFile == m_skinPath) return;
    // Has to be read before FreeLooks, which sets both pointers to null and would make every hero
    // look as if it stood.
    const bool wasStanding = !m_currentClip || m_currentClip == m_standingClip;
    m_skinPath = screenFile;
    FreeLooks();
    m_shadow = nullptr;
    ReloadLayout(screenFile, "morvane_idle_time", m_idleTime, [&] {
        m_shadow = CreateShadow("morvane", kShadowScale);
        std::string missing;
        TakeClips(missing);
        m_puff = dynamic_cast<CEmmiterWidget*>(GetChildByTag(kPuffTag, false));
        if (m_puff) {
            // The layout position becomes an offset from the hero, which OnMove adds back through
            // the emission offset while the widget itself stays at the origin.
            m_puffOffset = m_puff->GetPosition();
            m_puff->SetPosition(Vector());
            m_puff->SetPersistent(true);
        } else {
            m_puffOffset = Vector();
            missing += " " + std::to_string(kPuffTag);
        }
        ReportMissingTags("Hero", screenFile, missing);
        SetAnimation(m_standingClip);
        // A hero caught walking keeps the new standing clip hidden until its next direction.
        if (!wasStanding && m_standingClip) m_standingClip->SetVisible(false);
    });
}

void CMorvane::TakeClips(std::string& missing) {
    m_standingClip = TakeStandingClip(kStandingTag, missing);
    SClipTake take;
    take.tag = [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); };
    take.taken = [this](int32_t g, CBaseWidget* clip) {
        // Each strike clip reports two frames, 133 and 138, so one full pass calls HitTarget
        // twice. A clip that is not a sprite animation gets no callback.
        if (g == Group_Strike)
            if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip))
                for (int32_t frame : {133, 138}) sprite->SetFrameCallback(frame, [this] { HitTarget(); });
    };
    take.unreported = Group_Research;
    TakeClipTable(m_clips, take, missing);
    // The ladder clips lie outside the table, at tags 1500 to 1502. A gap is reported here and
    // filled with the standing clip further down, so valid ladder indexes give null only when that
    // is missing too.
    for (int32_t i = 0; i < 3; ++i) {
        CBaseWidget* clip = GetChildByTag(kFirstLadderTag + i, false);
        if (!clip) missing += " " + std::to_string(kFirstLadderTag + i);
        m_ladderClips[size_t(i)] = clip;
        PrepareClip(clip, false, true);
    }
    PrepareClip(m_standingClip, true, true);
    FillMissingClips(m_clips, Group_Walk, m_standingClip);
    for (CBaseWidget*& clip : m_ladderClips)
        if (!clip) clip = m_standingClip;
}

void CMorvane::OnAddedToParent() {
    CBaseWidget* parent = GetParent();
    if (!parent || !m_puff) return;
    // After ResetAction the puff has no parent and is added; under another parent it is moved
    // over; already in place it is left alone, so repeated calls do no harm.
    if (!m_puff->GetParent())
        parent->AddChild(m_puff);
    else if (m_puff->GetParent() != parent)
        m_puff->MoveToParent(parent, false);
}

void CMorvane::SetAnimation(CBaseWidget* clip) { WearClip(m_currentClip, clip, false); }

void CMorvane::OnMove(const Vector& position) {
    SetLayer(DepthOf(position.y, 0.0f));
    if (!m_puff) return;
    m_puff->SetPosition(Vector());
    const Vector scale = m_puff->GetScale();
    const Vector point = position + m_puffOffset;
    // The offset is divided by the emitter's scale so that scaling brings it back to the wanted
    // point: hero at x 300, offset 20 and scale 0.5 give 640, which scales to 320. A zero scale
    // skips the division.
    m_puff->SetEmissionOffset(Vector(scale.x != 0.0f ? point.x / scale.x : point.x,
                                     scale.y != 0.0f ? point.y / scale.y : point.y,
                                     scale.z != 0.0f ? point.z / scale.z : point.z));
    m_puff->SetLayer(DepthOf(position.y, 1.0f));
}

void CMorvane::SetDirection(int32_t direction) {
    // The order of these tests is the priority: the ladder beats the load, and the load beats the
    // form. In flight the bat keeps the direction of its jump, whatever way the route turns. A
    // form other than 0 or 1 leaves the clip unchanged.
    if (m_onLadder)
        SetAnimation(GetLadderClip(m_ladderIndex));
    else if (GetJob() == Job_Home && TargetGives())
        ShowClip(Group_Carry, direction);
    else if (m_form == 0)
        ShowClip(Group_Walk, direction);
    else if (m_form == 1)
        ShowClip(Group_Bat, m_batFlight ? m_flightDirection : direction);
}

void CMorvane::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CMorvane::ShowFacingTarget(EClipGroup group, bool restart) {
    CBaseWidget* clip = GetClip(group, DirectionToTarget());
    if (!clip) return;
    SetAnimation(clip);
    if (!restart) return;
    if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip)) {
        // SetAnimation does nothing for a clip already worn, so the restart is done here.
        sprite->Stop();
        sprite->Play();
    }
}

void CMorvane::OnStateChanged() {
    if (GetState() == State_Moving)
        SetVisible(true);
    else if (GetState() == State_Idle)
        Arrive();
}

void CMorvane::Arrive() {
    const int job = GetJob();
    if (job == Job_Home) {
        ArriveHome();
        return;
    }
    // The range test relies on the work jobs having consecutive codes, 2 to 6. The job code does
    // not change while working, so m_workStarted is what stops a second idle change from starting
    // the work again.
    if (job < Job_ToCustom || job > Job_ToResearch || m_workStarted) return;
    if (!Target()) {
        // The order is gone: nothing to work, back home.
        m_action.reset();
        GoHome("Hero");
        SetJob(Job_Home);
        SetFree(true);
        return;
    }
    switch (job) {
        case Job_ToCustom: ShowFacingTarget(Group_Strike, false); break;
        case Job_ToCustomStanding: SetAnimation(m_standingClip); break;
        case Job_ToSuper: ShowFacingTarget(Group_Super, true); break;
        case Job_ToHoover: ShowFacingTarget(Group_Hoover, true); break;
        default: ShowFacingTarget(Group_Research, true); break;
    }
    SetFree(false);
    // Set before the target starts, so that CancelAction already refuses if it is called from
    // within that start.
    m_workStarted = true;
    StartTargetWork([this] { OnWorkCompleted(); });
}

void CMorvane::OnWorkCompleted() {
    if (TargetGives()) {
        GoHome("Hero");
        // GoHome runs before the job becomes Job_Home, so a SetDirection during it would not
        // choose the carry clip. It is put on here directly.
        ShowClip(Group_Carry, GetDirection());
        SetJob(Job_Home);
        SetFree(false);
        return;
    }
    SetAnimation(m_standingClip);
    // m_workStarted stays set while lingering and walking home, so CancelAction keeps refusing
    // until ArriveHome, SetAction or ResetAction clears it.
    StartLinger(Job_Linger, m_idleTime);
}

void CMorvane::ArriveHome() {
    m_workStarted = false;
    HandInOrder();
    SetAnimation(m_standingClip);
    // Leaves Job_Home behind, so another idle change does not hand in the order again.
    StartLinger(Job_Linger, 0.0f);
}

ReturnCodes CMorvane::Update(float seconds) {
    const ReturnCodes result = CPerson::Update(seconds);
    // Large targets of these orders are reached at their outline.
    const int job = GetJob();
    if ((job == Job_ToCustom || job == Job_ToHoover || job == Job_ToResearch) && GetState() == State_Moving &&
        Target() && IsAtTargetOutline())
        SetState(State_Idle);
    // The job is read again, because the idle state set above may have run Arrive and moved it on.
    if (GetJob() == Job_Linger && LingerRunsOut(seconds)) WalkHomeFree("Hero", Job_Home);
    return result;
}

void CMorvane::SetMoveMode(int32_t pointType) {
    const int32_t last = GetLastDirection();
    // Cases that return keep their special movement; those that break end any climb or flight. A
    // ladder point met while already climbing breaks, so the second end of a ladder puts the hero
    // back to walking.
    switch (pointType) {
        case SGamePoint::kLadder:
        case SGamePoint::kLadderUp: {
            if (m_onLadder) break;
            // The clip faces the way the ladder is climbed from this end.
            const bool first = pointType == SGamePoint::kLadder ? (last == 6 || last == 7) : (last == 2 || last == 3);
            // For example, kLadder entered with last direction 6 shows clip 0, and entered with
            // direction 2 shows clip 2; for kLadderUp it is the other way round.
            m_ladderIndex = first ? 0 : 2;
            SetAnimation(GetLadderClip(m_ladderIndex));
            m_onLadder = true;
            SetSpeed(kLadderSpeed);
            return;
        }
        case SGamePoint::kJump:
            m_batFlight = true;
            m_flightDirection = last >= 0 && last < 8 ? last : 0;
            ConvertToBat();
            SetSpeed(kFlightSpeed);
            return;
        case SGamePoint::kFinish:
            if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->Win(false);
            break;
        default:
            break;
    }
    EndClimbOrFlight();
}

void CMorvane::EndClimbOrFlight() {
    const bool changed = m_onLadder || m_batFlight;
    // Both flags must be down before SetDirection runs, or it would pick the ladder clip or the
    // flight direction again. m_form is left alone, so a hero that has flown goes on in the bat
    // clips, now turning with the route.
    m_batFlight = false;
    m_onLadder = false;
    SetSpeed(kWalkSpeed);
    // The next segment may keep the direction, which shows no new clip by itself.
    const int32_t last = GetLastDirection();
    if (changed && last >= 0 && last < 8) SetDirection(last);
}

void CMorvane::ConvertToBat() {
    if (m_puff) m_puff->Play(kBatChangeSeconds);
    // A change still pending is dropped first, so that two queues never run side by side. Until
    // the 0.2 second sleep ends the form is unchanged, and SetDirection goes on choosing clips by
    // the old one.
    DropBatQueue();
    m_batQueue = CActionQueue::Create();
    m_batQueue->AddAction(QVX::stratum::helpers::CSleepAction::Create(kBatChangeSeconds));
    m_batQueue->AddAction(QVX::stratum::helpers::CCallbackAction::Create([this] {
        SetForm(1);
        ShowClip(Group_Bat, GetDirection());
    }));
    AddChild(m_batQueue);
    QVX::SEngineServices::PlaySound(kBatSound);
}

void CMorvane::DropBatQueue() {
    // The pointer is not cleared when the queue finishes, so the registry is asked whether the
    // widget still exists before it is touched.
    if (m_batQueue && QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(m_batQueue)) m_batQueue->Destroy();
    m_batQueue = nullptr;
}

void CMorvane::SetAction(std::shared_ptr<SGameAction> action) {
    m_action = std::move(action);
    // Left set from the last order, this would make Arrive ignore the new target.
    m_workStarted = false;
    if (const IFieldObject* target = Target()) KeepTargetRecord(*target);
}

bool CMorvane::CancelAction() {
    // Once the work has started its cost is spent and its completion is on the way.
    if (m_workStarted) return false;
    return GiveUpOrder("Hero", Job_Home);
}

void CMorvane::ResetAction() {
    // Taking the puff off the old parent leaves it free for OnAddedToParent to add to the next
    // one.
    if (m_puff)
        if (CBaseWidget* parent = m_puff->GetParent()) {
            parent->RemoveChild(m_puff);
            // No colour cascades from the old parent any more.
            m_puff->SetColor(m_puff->GetOwnColor(), true);
        }
    // A queue left running would turn the hero into a bat after the reset.
    DropBatQueue();
    SetAnimation(m_standingClip);
    m_batFlight = false;
    m_flightDirection = 0;
    m_form = 0;
    // A level that ended on a ladder does not start the next one climbing.
    m_onLadder = false;
    SetSpeed(kWalkSpeed);
    SetHeld(false);
    SetFree(true);
    SetFieldLayer(0);
    m_action.reset();
    m_workStarted = false;
    // The job stays; no lingering left over walks the hero home in the next level.
    m_idleCountdown = 0.0f;
    // An ordinary change to idle leads to Arrive, where a leftover Job_Home would start a new
    // linger after the countdown was cleared.
    SetStateQuietly(State_Idle);
}

void CMorvane::PlayRandomVoice() {
    // Picks a voice from 1 to 5; a draw of 7 gives 7 % 5 + 1 = 3.
    PlayIfPresent("person_morvane_" + std::to_string(QVX::Rand15() % 5 + 1));
}

void CMorvane::HitTarget() {
    IFieldObject* target = Target();
    // The strike clip can outlast its target, hence the null test. Only scripted targets take
    // hits, and the repair hit sound marks those that are left out.
    if (target && target->GetBehaviour() == "scripted" && target->GetHitSound() != kRepairHitSound) target->OnHit();
}
