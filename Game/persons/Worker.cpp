#include "persons/Worker.h"

#include <cstdlib>
#include <set>
#include <vector>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
#include "gameplay/GameAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "particles/EmmiterWidget.h"

using QVX::Vector;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kWalkSpeed = 230.0f;
constexpr float kShadowScale = 0.75f;
// Below this much vertical movement the worker keeps its place in the field's order.
constexpr int32_t kResortStep = 8;
constexpr float kTrailBelow = -200.0f;

// The layout group each of the worker's clip groups is read from.
constexpr int32_t kLayoutGroup[CWorker::Group_Count] = {0, 1, 2, 5, 4, 6, 7, 0, 9, 10, 11, 12};

void Play(const std::string& name) {
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->Play(name);
    else
        QVX::SEngineServices::ReportMissing("sound service", "'" + name + "' not played");
}

}  // namespace

CWorker* CWorker::Create() { return CreateWidget<CWorker>(); }

int32_t CWorker::ClipTag(EClipGroup group, int32_t direction) {
    return 1000 + 100 * kLayoutGroup[group] + direction;
}

CWorker::~CWorker() { FreeLooks(); }

void CWorker::Init() {
    m_trail = nullptr;
    CPerson::Init();
    SetPersonType(Type_Worker);
    m_currentClip = nullptr;
    m_action.reset();
    ChangeSkin(kDefaultSkin);
    SetSpeed(kWalkSpeed);
}

CBaseWidget* CWorker::GetClip(EClipGroup group, int32_t direction) const {
    if (group < 0 || group >= Group_Count || direction < 0 || direction >= 8) return nullptr;
    return m_clips[size_t(group)][size_t(direction)];
}

void CWorker::FreeLooks() {
    FreePersistent(m_trail);
    FreePersistent(m_dust);
    m_trail = m_dust = nullptr;
    std::set<CBaseWidget*> clips;
    for (const auto& group : m_clips)
        for (CBaseWidget* clip : group)
            if (clip) clips.insert(clip);
    if (m_idleClip) clips.insert(m_idleClip);
    // Those still on the worker go with its children.
    for (CBaseWidget* clip : clips)
        if (clip->GetParent() != this) clip->Destroy();
    m_clips = {};
    m_idleClip = m_currentClip = nullptr;
}

void CWorker::ChangeSkin(const std::string& screenFile) {
    if (screenFile == m_skinPath) return;
    m_skinPath = screenFile;
    const Vector position = GetPosition();
    const int32_t layer = GetLayer();
    FreeLooks();
    DestroyChildren();
    m_shadow = nullptr;

    m_idleTime = 0.0f;
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetFloat("worker_idle_time", m_idleTime);
    LoadFromXML(screenFile);
    m_shadow = CreateShadow("worker", kShadowScale);
    m_shadow->SetVisible(false);
    std::string missing;
    TakeClips(missing);
    TakeEmitters(missing);
    if (!missing.empty()) ReportMissingTags("Worker", screenFile, missing.substr(1));

    SetAnimation(m_idleClip);
    m_jumping = false;
    SetPosition(position);
    SetLayer(layer);
    if (GetParent()) OnAddedToParent();
}

void CWorker::TakeClips(std::string& missing) {
    m_idleClip = GetChildByTag(kStandingTag, false);
    if (!m_idleClip) missing += " " + std::to_string(kStandingTag);
    struct SFrames {
        EClipGroup group;
        std::vector<int32_t> frames;
        void (CWorker::*effect)();
    };
    const SFrames callbacks[] = {
        {Group_Break, {47, 166}, &CWorker::HitTarget},
        {Group_Clear, {189, 200, 218, 225}, &CWorker::HitTarget},
        {Group_Repair, {167, 234}, &CWorker::HitTarget},
        {Group_FoodTree, {212, 253}, &CWorker::PlayCarryTreeSound},
        {Group_Tower, {601}, &CWorker::PlayShootSound},
    };
    for (int32_t g = 0; g < Group_Count; ++g) {
        if (g == Group_Jump) continue;
        bool absent[8] = {};
        for (int32_t d = 0; d < 8; ++d) {
            CBaseWidget* clip = GetChildByTag(ClipTag(EClipGroup(g), d), false);
            absent[d] = clip == nullptr;
            m_clips[size_t(g)][size_t(d)] = clip;
            if (!clip) continue;
            for (const SFrames& entry : callbacks) {
                if (entry.group != g) continue;
                if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip))
                    for (int32_t frame : entry.frames) sprite->SetFrameCallback(frame, [this, f = entry.effect] { (this->*f)(); });
            }
            PrepareClip(clip, false, false);
        }
        AppendMissingTags(missing, ClipTag(EClipGroup(g), 0), absent);
    }
    PrepareClip(m_idleClip, true, false);
    // A missing clip shows the walk clip of its direction, a missing walk clip the standing one.
    for (int32_t d = 0; d < 8; ++d) {
        CBaseWidget*& walk = m_clips[Group_Walk][size_t(d)];
        if (!walk) walk = m_idleClip;
        for (int32_t g = 0; g < Group_Count; ++g)
            if (!m_clips[size_t(g)][size_t(d)]) m_clips[size_t(g)][size_t(d)] = walk;
        m_clips[Group_Jump][size_t(d)] = walk;
    }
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
        m_trailOffset = m_trail->GetPosition();
        m_trail->SetPosition(Vector());
    }
}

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
    if (m_currentClip) {
        m_currentClip->SetVisible(false);
        m_currentClip->SetDisabled(true);
        m_currentClip->SetUpdatable(false);
        if (m_currentClip->GetParent() == this) RemoveChild(m_currentClip);
    }
    m_currentClip = clip;
    if (clip) {
        clip->SetVisible(true);
        clip->SetOpacity(255.0f);
        clip->SetDisabled(false);
        clip->SetUpdatable(true);
        if (clip->GetParent() != this) AddChild(clip);
    }
    SetOpacity(255.0f);
}

ReturnCodes CWorker::Update(float seconds) {
    const ReturnCodes result = CPerson::Update(seconds);
    const int job = GetJob();
    const bool walkingJob = (job >= 2 && job <= 7) || job == 16;
    float factor = 1.0f;
    bool trail = false;
    float bonus = 1.0f;
    if (walkingJob && WalkingBonus(bonus)) {
        factor = bonus;
        // Only on the road: a worker resting at home in its walking-home job leaves no trail.
        trail = GetState() == State_Moving;
    }
    if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(m_currentClip)) sprite->SetSpeed(factor);
    if (m_trail) {
        if (trail && m_trail->IsStopped())
            m_trail->Play(0.0f);
        else if (!trail && !m_trail->IsStopped())
            m_trail->Stop();
    }
    return result;
}

void CWorker::OnMove(const Vector& position) {
    if (m_trail) {
        const Vector scale = m_trail->GetScale();
        const Vector point = position + m_trailOffset;
        m_trail->SetEmissionOffset(Vector(scale.x != 0.0f ? point.x / scale.x : point.x,
                                          scale.y != 0.0f ? point.y / scale.y : point.y,
                                          scale.z != 0.0f ? point.z / scale.z : point.z));
    }
    if (std::abs(GetLayer() - static_cast<int32_t>(position.y)) < kResortStep) return;
    SetLayer(DepthOf(position.y, 0.0f));
    if (m_trail) m_trail->SetLayer(DepthOf(position.y, kTrailBelow));
}

void CWorker::SetDirection(int32_t direction) {
    SetAnimation(GetClip(Group_Walk, direction));
}

void CWorker::OnStateChanged() {
    if (GetState() == State_Moving) {
        SetVisible(true);
        if (m_shadow) m_shadow->SetVisible(true);
    } else if (GetState() == State_Idle) {
        if (m_trail && !m_trail->IsStopped()) m_trail->Stop();
    }
}

void CWorker::SetAction(std::shared_ptr<SGameAction> action, bool marker) {
    (void)marker;
    m_action = std::move(action);
}

void CWorker::PlayRandomVoice() {
    if (QVX::Rand15() % 41 < 20) return;
    if (m_skinPath == kDefaultSkin)
        Play("person_zombie_" + std::to_string(QVX::Rand15() % 5 + 1));
    else
        Play("person_prince_" + std::to_string(QVX::Rand15() % 2 + 1));
}

void CWorker::HitTarget() {
    // The hit reaches the target once field objects take hits through the field's interface.
}

void CWorker::PlayShootSound() {
    if (m_action) Play("game_2_shoot");
}

void CWorker::PlayCarryTreeSound() { Play("game_carry_tree"); }
