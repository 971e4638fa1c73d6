#include "persons/Morvane.h"

#include <set>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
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

namespace {

constexpr float kShadowScale = 0.75f;
constexpr int32_t kLayoutGroup[CMorvane::Group_Count] = {0, 1, 2, 4, 6, 7, 8};

}  // namespace

CMorvane* CMorvane::Create() { return CreateWidget<CMorvane>(); }

int32_t CMorvane::ClipTag(EClipGroup group, int32_t direction) {
    return 1000 + 100 * kLayoutGroup[group] + direction;
}

CMorvane::~CMorvane() { FreeLooks(); }

void CMorvane::Init() {
    CPerson::Init();
    SetPersonType(Type_Morvane);
    m_currentClip = nullptr;
    m_action.reset();
    SetSpeed(kWalkSpeed);
    m_form = 0;
    ChangeSkin(kDefaultSkin);
    SetAnimation(m_standingClip);
    SetFree(true);
    m_skinPath.clear();
}

CBaseWidget* CMorvane::GetClip(EClipGroup group, int32_t direction) const {
    if (group < 0 || group >= Group_Count || direction < 0 || direction >= 8) return nullptr;
    return m_clips[size_t(group)][size_t(direction)];
}

CBaseWidget* CMorvane::GetLadderClip(int32_t index) const {
    return index >= 0 && index < 3 ? m_ladderClips[size_t(index)] : nullptr;
}

void CMorvane::FreeLooks() {
    FreePersistent(m_puff);
    m_puff = nullptr;
    std::set<CBaseWidget*> clips;
    for (const auto& group : m_clips)
        for (CBaseWidget* clip : group)
            if (clip) clips.insert(clip);
    for (CBaseWidget* clip : m_ladderClips)
        if (clip) clips.insert(clip);
    if (m_standingClip) clips.insert(m_standingClip);
    DestroyDetached(clips);
    m_clips = {};
    m_ladderClips = {};
    m_standingClip = m_currentClip = nullptr;
}

void CMorvane::ChangeSkin(const std::string& screenFile) {
    if (screenFile == m_skinPath) return;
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
            m_puffOffset = m_puff->GetPosition();
            m_puff->SetPosition(Vector());
            m_puff->SetPersistent(true);
        } else {
            m_puffOffset = Vector();
            missing += " " + std::to_string(kPuffTag);
        }
        if (!missing.empty()) ReportMissingTags("Hero", screenFile, missing.substr(1));
        SetAnimation(m_standingClip);
        // A hero caught walking keeps the new standing clip hidden until its next direction.
        if (!wasStanding && m_standingClip) m_standingClip->SetVisible(false);
    });
}

void CMorvane::TakeClips(std::string& missing) {
    m_standingClip = GetChildByTag(kStandingTag, false);
    if (!m_standingClip) missing += " " + std::to_string(kStandingTag);
    for (int32_t g = 0; g < Group_Count; ++g) {
        bool absent[8] = {};
        for (int32_t d = 0; d < 8; ++d) {
            CBaseWidget* clip = GetChildByTag(ClipTag(EClipGroup(g), d), false);
            m_clips[size_t(g)][size_t(d)] = clip;
            absent[d] = clip == nullptr;
            if (!clip) continue;
            if (g == Group_Strike)
                if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip))
                    for (int32_t frame : {133, 138}) sprite->SetFrameCallback(frame, [this] { HitTarget(); });
            PrepareClip(clip, false, true);
        }
        if (g != Group_Research) AppendMissingTags(missing, ClipTag(EClipGroup(g), 0), absent);
    }
    for (int32_t i = 0; i < 3; ++i) {
        CBaseWidget* clip = GetChildByTag(kFirstLadderTag + i, false);
        if (!clip) missing += " " + std::to_string(kFirstLadderTag + i);
        m_ladderClips[size_t(i)] = clip;
        PrepareClip(clip, false, true);
    }
    PrepareClip(m_standingClip, true, true);
    // A missing clip shows the walk clip of its direction, a missing walk clip the standing one.
    for (int32_t d = 0; d < 8; ++d) {
        CBaseWidget*& walk = m_clips[Group_Walk][size_t(d)];
        if (!walk) walk = m_standingClip;
        for (int32_t g = 0; g < Group_Count; ++g)
            if (!m_clips[size_t(g)][size_t(d)]) m_clips[size_t(g)][size_t(d)] = walk;
    }
    for (CBaseWidget*& clip : m_ladderClips)
        if (!clip) clip = m_standingClip;
}

void CMorvane::OnAddedToParent() {
    CBaseWidget* parent = GetParent();
    if (!parent || !m_puff) return;
    if (!m_puff->GetParent())
        parent->AddChild(m_puff);
    else if (m_puff->GetParent() != parent)
        m_puff->MoveToParent(parent, false);
}

void CMorvane::SetAnimation(CBaseWidget* clip) {
    if (clip == m_currentClip) return;
    if (m_currentClip) {
        m_currentClip->SetVisible(false);
        m_currentClip->SetDisabled(true);
        if (m_currentClip->GetParent() == this) RemoveChild(m_currentClip);
    }
    m_currentClip = clip;
    if (!clip) return;
    clip->SetVisible(true);
    clip->SetOpacity(255.0f);
    clip->SetDisabled(false);
    if (clip->GetParent() != this) AddChild(clip);
}

void CMorvane::OnMove(const Vector& position) {
    SetLayer(DepthOf(position.y, 0.0f));
    if (!m_puff) return;
    m_puff->SetPosition(Vector());
    const Vector scale = m_puff->GetScale();
    const Vector point = position + m_puffOffset;
    m_puff->SetEmissionOffset(Vector(scale.x != 0.0f ? point.x / scale.x : point.x,
                                     scale.y != 0.0f ? point.y / scale.y : point.y,
                                     scale.z != 0.0f ? point.z / scale.z : point.z));
    m_puff->SetLayer(DepthOf(position.y, 1.0f));
}

void CMorvane::SetDirection(int32_t direction) {
    if (m_form == 0)
        SetAnimation(GetClip(Group_Walk, direction));
    else if (m_form == 1)
        SetAnimation(GetClip(Group_Bat, direction));
}

void CMorvane::OnStateChanged() {
    if (GetState() == State_Moving) SetVisible(true);
}

void CMorvane::SetMoveMode(int32_t pointType) {
    if (pointType == SGamePoint::kFinish) {
        if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->Win(false);
    }
    // Ladders and jumps keep their own speeds; everything else is walked.
    if (pointType != SGamePoint::kLadder && pointType != SGamePoint::kLadderUp && pointType != SGamePoint::kJump)
        SetSpeed(kWalkSpeed);
}

void CMorvane::SetAction(std::shared_ptr<SGameAction> action) {
    m_action = std::move(action);
    const IFieldObject* target = m_action ? m_action->target : nullptr;
    if (!target) return;
    static const std::vector<SItemCount> kNone;
    const SObjectConfig* config = target->GetTemplate();
    m_storedGives = config ? config->gives : kNone;
    m_storedDescription = target->GetDescriptionId();
}

void CMorvane::ResetAction() {
    if (m_puff)
        if (CBaseWidget* parent = m_puff->GetParent()) parent->RemoveChild(m_puff);
    SetAnimation(m_standingClip);
    m_form = 0;
    SetHeld(false);
    SetFree(true);
    SetFieldLayer(0);
    m_action.reset();
    SetStateQuietly(State_Idle);
}

void CMorvane::PlayRandomVoice() {
    const std::string name = "person_morvane_" + std::to_string(QVX::Rand15() % 5 + 1);
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) {
        QVX::SEngineServices::ReportMissing("sound service", "'" + name + "' not played");
        return;
    }
    if (sounds->GetSound(name)) sounds->Play(name);
}

void CMorvane::HitTarget() {
    // The hit reaches the target once field objects take hits through the field's interface.
}
