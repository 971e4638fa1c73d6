#include "persons/Mummy.h"

#include <cstdlib>
#include <string>

#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/WidgetRef.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/SpriteAnimationWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;
using QVX::stratum::ui::ReturnCodes;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr int32_t kLayoutGroup[CMummy::Group_Count] = {0, 2};
constexpr int32_t kStartDirection = 3;
constexpr int32_t kClipLayer = 1;
constexpr int32_t kPostDepth = -5;
constexpr int32_t kRelayerStep = 8;
constexpr float kThenNext = -1.0f;

}  // namespace

CMummy* CMummy::Create() { return CreateWidget<CMummy>(); }

int32_t CMummy::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CMummy::~CMummy() {
    std::set<CBaseWidget*> clips;
    CollectClips(m_clips, clips);
    DestroyDetached(clips);
}

void CMummy::Init() {
    CPerson::Init();
    SetPersonType(Type_Guard);
    m_currentClip = nullptr;
    SetSpeedEffects(false);
    SetSpeed(kSpeed);
    float idle = 0.0f;
    ReloadLayout(kLayout, nullptr, idle, [this] { TakeLooks(); });
}

void CMummy::TakeLooks() {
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
    if (!missing.empty()) ReportMissingTags("Mummy", kLayout, missing.substr(1));
    ShowClip(Group_Walk, kStartDirection);
}

CBaseWidget* CMummy::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

void CMummy::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CMummy::SetAnimation(CBaseWidget* clip) {
    WearClip(m_currentClip, clip, false);
    if (!clip) return;
    if (auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(clip)) sprite->SetSpeed(1.0f);
    clip->SetLayer(kClipLayer);
}

void CMummy::OnAddedToParent() {
    if (m_post.Get() || !GetParent()) return;
    IFieldObject* post = m_post.Make(IPostPerson::kMummyPostType, *this);
    if (!post) return;
    m_post.SetClickable(true);
    m_post.SetLayer(0);
    post->SetPerson(this);
}

ReturnCodes CMummy::Update(float seconds) {
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (scene && scene->IsWaitingForStart()) return QVX::stratum::ui::ReturnCodes_NotHandled;
    return CPerson::Update(seconds);
}

void CMummy::AddPoint(SGamePoint* point, float wait, int32_t order) { m_patrol.Add(point, wait, order, "Mummy"); }

void CMummy::GivePostCurrentPoint() {
    IFieldObject* post = m_post.Get();
    CField* field = FieldOrNull();
    // A mummy told to walk before it joined the field has no post yet.
    if (!post || !field) return;
    const int32_t id = GetCurrentPointId();
    if (id >= 0 && size_t(id) < field->GetPoints().size()) post->SetPoint(field->GetPoints()[size_t(id)]);
}

void CMummy::Run() {
    if (m_outOfPlay) return;
    m_patrol.Step(*this, true, [this] { GivePostCurrentPoint(); });
}

void CMummy::OnStateChanged() {
    if (GetState() != State_Idle || m_outOfPlay) return;
    if (m_patrol.IsStarted() && m_patrol.GetCount() > 0) m_patrol.Step(*this, true);
}

void CMummy::OnPointReached() { GivePostCurrentPoint(); }

void CMummy::SetDirection(int32_t direction) { ShowClip(Group_Walk, direction); }

void CMummy::OnMove(const Vector& position) {
    const bool relayer = std::abs(GetLayer() - int32_t(position.y)) >= kRelayerStep;
    m_post.Follow(position, relayer, DepthOf(position.y, float(kPostDepth)));
    if (relayer) SetLayer(DepthOf(position.y, 0.0f));
}

void CMummy::Disappear() {
    m_outOfPlay = true;
    SetStateQuietly(State_Idle);
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(kVanishSeconds, this, 0, kThenNext));
    const CWidgetRef<CMummy> self(this);
    queue->AddAction(helpers::CCallbackAction::Create([self] {
        CMummy* mummy = self.Get();
        if (!mummy) return;
        CPostLink::EndOrders(mummy->m_post.Get());
        if (CBaseWidget* widget = mummy->m_post.GetWidget()) widget->SetCatchTouch(false);
    }));
    AddChild(queue);
}

void CMummy::FaceAttacker(CBaseWidget* attacker) {
    SetStateQuietly(State_Idle);
    if (attacker) ShowClip(Group_Face, DirectionIndex(GetPosition(), attacker->GetPosition(), GetDirectionCount()));
}
