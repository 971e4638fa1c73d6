/*
 * Runs a walker whose look and speed come from one file and whose route comes from a patrol.
 * SetSkin reads the speed and swaps the clips, AddPoint fills the patrol and Run asks it for a
 * step. From then on state changes drive the walker: moving shows a walk clip, idling shows a
 * standing one and has the patrol wait and go on. Deactivate ends this for good.
 */
#include "persons/WalkingNPC.h"

#include <cmath>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int32_t kStartDirection = 3;
constexpr int32_t kClipLayer = 1;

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
    DestroyDetachedClips(m_clips);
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
    // Zero, a negative number, NaN and infinity all fall back to the default speed, and so does a
    // run without a resource cache, where `given` stays false.
    if (given && std::isfinite(speed) && speed > 0.0f) {
        SetSpeed(speed);
    } else {
        SetSpeed(kDefaultSpeed);
        QVX::GetLog().WriteError("Walking NPC '" + path + "': " +
                                 (given ? "\"speed\" " + std::to_string(speed) + " is no walking speed"
                                        : std::string("no float \"speed\"")) +
                                 " - it walks at 20");
    }
    // Has to precede the reload: clips taken off the walker are known only to m_clips, which
    // TakeLooks fills anew.
    FreeClips();
    m_skinPath = path;
    float idle = 0.0f;
    // No configuration key is given, so `idle` only satisfies the signature; the waits come from
    // the patrol points.
    ReloadLayout(path, nullptr, idle, [this] { TakeLooks(); });
}

void CWalkingNPC::TakeLooks() {
    TakeLayeredClips(m_clips, [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); }, kClipLayer,
                     "Walking NPC", m_skinPath);
    ShowClip(Group_Stand, kStartDirection);
}

CBaseWidget* CWalkingNPC::GetClip(EClipGroup group, int32_t direction) const {
    return ClipOf(m_clips, group, direction);
}

void CWalkingNPC::ShowClip(EClipGroup group, int32_t direction) {
    // Clips the layout lacks stay null in this table, and the walker then keeps the clip it has
    // on.
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CWalkingNPC::SetAnimation(CBaseWidget* clip) { WearClipOnLayer(clip, kClipLayer, std::nullopt); }

void CWalkingNPC::OnMove(const Vector& position) {
    if (IsRelayerDue(position)) SetLayer(DepthOf(position.y, float(m_layerOffset)));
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
    m_patrol.WaitThenRun(*this);
}

void CWalkingNPC::AddPoint(SGamePoint* point, float wait, int32_t order) {
    m_patrol.Add(point, wait, order, "Walking NPC");
}

void CWalkingNPC::Run() {
    if (!m_outOfPlay) m_patrol.Step(*this, false);
}

void CWalkingNPC::Deactivate() {
    m_patrol.Clear();
    // Set before PopOut, which idles the walker at once: OnStateChanged then returns early instead
    // of starting another wait.
    m_outOfPlay = true;
    PopOut();
}
