/*
 * Runs a worker that walks to an order's target, works there and goes home, wearing one clip at a
 * time. The job code drives it: when a walk stops, OnStateChanged calls Arrive, which starts the
 * target's work, and the completion callback either sends the master home with a load or lets it
 * linger. Update cuts the walk short at the target's outline and ends the lingering. ChangeSkin
 * has to fill the clip table before any of these steps has a clip to show.
 */
#include "persons/Master.h"

#include <set>

#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "helpers/SpriteAnimationWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kShadowScale = 0.85f;
// Indexed by EClipGroup, so the order must match the enum. Group_CarryWork is 2 but sits in layout
// group 3, so its tags come from LayoutClipTag(3, direction).
constexpr int32_t kLayoutGroup[CMaster::Group_Count] = {0, 1, 3};

}  // namespace

CMaster* CMaster::Create() { return CreateWidget<CMaster>(); }

int32_t CMaster::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CMaster::~CMaster() { FreeLooks(); }

void CMaster::Init() {
    CPerson::Init();
    SetPersonType(Type_Master);
    m_currentClip = nullptr;
    m_action.reset();
    SetSpeed(kWalkSpeed);
    m_lingerTime = kLingerSeconds;
    m_idleCountdown = 0.0f;
    ChangeSkin(kDefaultSkin);
    m_currentClip = nullptr;
    SetFree(true);
    // GetSkin() is empty after Init although the default look is loaded.
    m_skinPath.clear();
    m_activated = false;
}

CBaseWidget* CMaster::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

void CMaster::FreeLooks() {
    // The table may hold one pointer in several slots, because TakeClips fills gaps with the walk
    // or standing clip. A slot therefore does not stand for a clip of its own.
    DestroyDetachedClips(m_clips, {m_standingClip});
    m_clips = {};
    m_animations.clear();
    m_standingClip = m_currentClip = nullptr;
}

void CMaster::ChangeSkin(const std::string& screenFile) {
    m_skinPath = screenFile;
    FreeLooks();
    m_shadow = nullptr;
    // The idle time asked of the layout lands in a local and is dropped; Linger uses m_lingerTime.
    // The callback captures locals by reference, so it has to run before this method returns.
    float unusedIdle = 0.0f;
    ReloadLayout(screenFile, "master_idle_time", unusedIdle, [&] {
        m_shadow = CreateShadow("master", kShadowScale);
        std::string missing;
        TakeClips(missing);
        ReportMissingTags("Master", screenFile, missing);
    });
}

void CMaster::TakeClips(std::string& missing) {
    m_standingClip = TakeStandingClip(kStandingTag, missing);
    PrepareClip(m_standingClip, false, true);
    // Goes in before the table's clips, because ShowActiveLook takes the front of the list.
    m_animations.push_back(m_standingClip);
    SClipTake take;
    take.tag = [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); };
    take.taken = [this](int32_t, CBaseWidget* clip) { m_animations.push_back(clip); };
    take.unreported = Group_CarryWork;
    TakeClipTable(m_clips, take, missing);
    // A missing walk clip shows the standing one, a missing repair clip the walk clip; a missing
    // carry-work clip is skipped and the clip shown stays.
    for (int32_t d = 0; d < 8; ++d) {
        // A reference, so the walk slot itself is filled before the repair slot copies it. With
        // both clips of direction 5 missing, walk becomes the standing clip and repair then takes
        // that same clip.
        CBaseWidget*& walk = m_clips[Group_Walk][size_t(d)];
        if (!walk) walk = m_standingClip;
        if (!m_clips[Group_Repair][size_t(d)]) m_clips[Group_Repair][size_t(d)] = walk;
    }
}

void CMaster::SetAnimation(CBaseWidget* animation) { WearClip(m_currentClip, animation, false); }

void CMaster::ShowActiveLook() {
    if (!m_animations.empty()) SetAnimation(m_animations.front());
}

void CMaster::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CMaster::OnMove(const Vector& position) { SetLayer(DepthOf(position.y, 0.0f)); }

void CMaster::SetDirection(int32_t direction) { ShowClip(Group_Walk, direction); }

void CMaster::OnStateChanged() {
    if (GetState() == State_Moving)
        SetVisible(true);
    else if (GetState() == State_Idle)
        Arrive();
}

void CMaster::Arrive() {
    const int job = GetJob();
    if (job == Job_Home) {
        ArriveHome();
        return;
    }
    // WorkWith moves the job on to Job_Repairing or Job_CarryWork, so another idle change during
    // the work ends here and does not start it twice.
    if (job != Job_ToRepair && job != Job_ToCarry) return;
    if (!Target()) {
        // The order is gone: nothing to work, back home.
        m_action.reset();
        WalkHomeFree("Master", Job_Home);
        return;
    }
    if (job == Job_ToRepair) {
        PlayIfPresent(kRepairSound);
        WorkWith(Job_Repairing, Group_Repair, Completion_M1);
    } else {
        WorkWith(Job_CarryWork, Group_CarryWork, Completion_M2);
    }
}

void CMaster::WorkWith(int32_t job, EClipGroup group, ECompletion completion) {
    // Job, clip and busy flag are set before the target starts, so a completion that comes back at
    // once is not overwritten by them.
    SetJob(job);
    ShowClip(group, DirectionToTarget());
    SetFree(false);
    StartTargetWork([this, completion] { OnWorkCompleted(completion); });
}

void CMaster::OnWorkCompleted(ECompletion completion) {
    if (completion == Completion_M2 && TargetGives()) {
        // The order is kept on this path, because ArriveHome hands it in, and the master stays
        // busy until then. A carry whose target gives nothing falls through to Linger.
        GoHome("Master");
        ShowClip(Group_Walk, GetDirection());
        SetJob(Job_Home);
        SetFree(false);
        PlayIfPresent(kPickupSound);
        return;
    }
    if (completion == Completion_M1) PlayIfPresent(kRepairSound);
    Linger();
}

void CMaster::Linger() {
    // Nothing to carry: the order is done with, so nothing is handed in at home.
    m_action.reset();
    SetAnimation(m_standingClip);
    StartLinger(Job_Linger, m_lingerTime);
}

void CMaster::ArriveHome() {
    // What it carried is handed in whether it stands in the open or lives in its house: the
    // target's work is spent either way.
    HandInOrder();
    if (m_activated)
        SetAnimation(m_standingClip);
    else
        SetVisible(false);
    // Arrive ignores Job_AtHome, so a repeated idle change at home does not hand in again.
    SetJob(Job_AtHome);
    SetFree(true);
    m_idleCountdown = 0.0f;
}

ReturnCodes CMaster::Update(float seconds) {
    const ReturnCodes result = CPerson::Update(seconds);
    const int job = GetJob();
    if ((job == Job_ToRepair || job == Job_ToCarry) && GetState() == State_Moving && Target() && IsAtTargetOutline())
        SetState(State_Idle);
    // The job is read afresh, since the idle state set above may have run Arrive and changed it.
    if (GetJob() == Job_Linger && LingerRunsOut(seconds)) {
        WalkHomeFree("Master", Job_Home);
        ShowClip(Group_Walk, GetDirection());
    }
    return result;
}

void CMaster::SetAction(std::shared_ptr<SGameAction> action) {
    m_action = std::move(action);
    if (const IFieldObject* target = Target()) KeepTargetRecord(*target);
}

void CMaster::ResetAction() {
    m_action.reset();
    // An ordinary change to idle leads to Arrive, where a leftover Job_Home would run the whole
    // homecoming during a reset.
    SetStateQuietly(State_Idle);
    SetFree(true);
    m_activated = false;
    SetHeld(false);
    SetFieldLayer(0);
    m_idleCountdown = 0.0f;
}
