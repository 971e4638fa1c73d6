#include "persons/WalkingNPC.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"
#include "gameplay/WidgetRef.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CBaseWidget;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr int32_t kStartDirection = 3;
constexpr int32_t kClipLayer = 1;
constexpr int32_t kRelayerStep = 8;
constexpr float kThenNext = -1.0f;
constexpr int kPopEasing = 3;

}  // namespace

CWalkingNPC* CWalkingNPC::Create() { return CreateWidget<CWalkingNPC>(); }

CWalkingNPC::~CWalkingNPC() { FreeClips(); }

void CWalkingNPC::Init() {
    CPerson::Init();
    SetPersonType(Type_Guard);
    m_currentClip = nullptr;
    SetSpeedEffects(false);
    SetSpeed(kDefaultSpeed);
    m_layerOffset = kDefaultLayerOffset;
}

void CWalkingNPC::FreeClips() {
    std::set<CBaseWidget*> clips;
    CollectClips(m_clips, clips);
    DestroyDetached(clips);
    m_clips = {};
    m_currentClip = nullptr;
}

void CWalkingNPC::SetSkin(const std::string& path) {
    if (path.empty()) {
        QVX::GetLog().WriteError("Walking NPC: SetSkin without a file - the look stays");
        return;
    }
    float speed = 0.0f;
    bool given = false;
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache) {
        QVX::CValuesStore values;
        values.LoadFromFile(path, *cache);
        given = values.HasFloat("speed");
        values.GetFloat("speed", speed);
    } else {
        QVX::SEngineServices::ReportMissing("resource cache", "walking NPC files are not read");
    }
    if (given && std::isfinite(speed) && speed > 0.0f) {
        SetSpeed(speed);
    } else {
        SetSpeed(kDefaultSpeed);
        QVX::GetLog().WriteError("Walking NPC '" + path + "': " +
                                 (given ? "\"speed\" " + std::to_string(speed) + " is no walking speed"
                                        : std::string("no float \"speed\"")) +
                                 " - it walks at 20");
    }
    FreeClips();
    m_skinPath = path;
    float idle = 0.0f;
    ReloadLayout(path, nullptr, idle, [this] { TakeLooks(); });
}

void CWalkingNPC::TakeLooks() {
    std::string missing;
    for (int32_t g = 0; g < Group_Count; ++g) {
        bool absent[8] = {};
        for (int32_t d = 0; d < 8; ++d) {
            CBaseWidget* clip = GetChildByTag(ClipTag(EClipGroup(g), d), false);
            m_clips[size_t(g)][size_t(d)] = clip;
            absent[d] = clip == nullptr;
            if (!clip) continue;
            PrepareClip(clip, false, true);
            clip->SetLayer(kClipLayer);
        }
        AppendMissingTags(missing, ClipTag(EClipGroup(g), 0), absent);
    }
    if (!missing.empty()) ReportMissingTags("Walking NPC", m_skinPath, missing.substr(1));
    ShowClip(Group_Stand, kStartDirection);
}

CBaseWidget* CWalkingNPC::GetClip(EClipGroup group, int32_t direction) const {
    return ClipOf(m_clips, group, direction);
}

void CWalkingNPC::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CWalkingNPC::SetAnimation(CBaseWidget* clip) {
    WearClip(m_currentClip, clip, false);
    if (clip) clip->SetLayer(kClipLayer);
}

void CWalkingNPC::OnMove(const Vector& position) {
    if (std::abs(GetLayer() - int32_t(position.y)) >= kRelayerStep)
        SetLayer(DepthOf(position.y, float(m_layerOffset)));
}

void CWalkingNPC::SetDirection(int32_t direction) { ShowClip(Group_Walk, direction); }

void CWalkingNPC::OnStateChanged() {
    const int32_t direction = GetDirection();
    if (GetState() == State_Moving) {
        if (m_patrol.IsStarted() && direction >= 0 && direction < 8) ShowClip(Group_Walk, direction);
        return;
    }
    if (GetState() != State_Idle || m_outOfPlay || !m_patrol.IsStarted() || m_patrol.GetCount() == 0) return;
    if (direction >= 0 && direction < 8) ShowClip(Group_Stand, direction);
    const CWidgetRef<CWalkingNPC> self(this);
    m_patrol.Wait(*this, [self] {
        if (CWalkingNPC* npc = self.Get()) npc->Run();
    });
}

void CWalkingNPC::AddPoint(SGamePoint* point, float wait, int32_t order) {
    m_patrol.Add(point, wait, order, "Walking NPC");
}

void CWalkingNPC::Run() {
    if (!m_outOfPlay) m_patrol.Step(*this, false);
}

void CWalkingNPC::Deactivate() {
    m_patrol.Clear();
    m_outOfPlay = true;
    SetStateQuietly(State_Idle);
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(0.4f, this, kPopEasing, kThenNext));
    queue->AddAction(new helpers::CScaleToAction(0.2f, this, Vector(1.1f, 1.1f, 1.0f), kPopEasing, kThenNext));
    queue->AddAction(new helpers::CScaleToAction(0.2f, this, Vector(0.0f, 0.0f, 0.0f), kPopEasing, kThenNext));
    AddChild(queue);
}
