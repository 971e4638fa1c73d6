/*
 * Keeps a mummy walking by feeding each arrival back into its patrol: Run takes the first step,
 * and when the base walk falls idle, OnStateChanged asks the patrol for the next point. Moves go
 * through OnMove so that the post keeps up, and OnPointReached passes the post the new point id.
 * Init must run first, since it takes the clips that SetDirection and FaceAttacker show.
 * m_outOfPlay, set by Disappear, breaks the loop.
 */
#include "persons/Mummy.h"

#include <string>

#include "gameplay/FieldObject.h"
#include "gameplay/SceneDuskmoor.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr int32_t kLayoutGroup[CMummy::Group_Count] = {0, 2};
constexpr int32_t kStartDirection = 3;
constexpr int32_t kClipLayer = 1;

}  // namespace

CMummy* CMummy::Create() { return CreateWidget<CMummy>(); }

int32_t CMummy::ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(kLayoutGroup[group], direction); }

CMummy::~CMummy() { DestroyDetachedClips(m_clips); }

void CMummy::Init() {
    CPerson::Init();
    SetPersonType(Type_Guard);
    // Forgotten before ReloadLayout destroys the children, because WearClip would otherwise hide
    // and detach a clip that may be gone.
    m_currentClip = nullptr;
    SetSpeedEffects(false);
    SetSpeed(kSpeed);
    float idle = 0.0f;
    ReloadLayout(kLayout, nullptr, idle, [this] { TakeLooks(); });
}

void CMummy::TakeLooks() {
    TakeLayeredClips(m_clips, [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); }, kClipLayer, "Mummy",
                     kLayout);
    ShowClip(Group_Walk, kStartDirection);
}

CBaseWidget* CMummy::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

void CMummy::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CMummy::SetAnimation(CBaseWidget* clip) { WearClipOnLayer(clip, kClipLayer, 1.0f); }

void CMummy::OnAddedToParent() {
    // ReloadLayout calls this again on a mummy that already has a parent, so an existing post ends
    // the call here.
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

// A mummy told to walk before it joined the field has no post yet.
void CMummy::GivePostCurrentPoint() { m_post.SetPointId(GetCurrentPointId()); }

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

void CMummy::OnMove(const Vector& position) { MoveWithPost(m_post, position); }

void CMummy::Disappear() {
    // Set before the state changes, so that Run and OnStateChanged refuse another step.
    m_outOfPlay = true;
    SetStateQuietly(State_Idle);
    m_post.Vanish(*this, kVanishSeconds);
}

void CMummy::FaceAttacker(CBaseWidget* attacker) {
    // SetState would run OnStateChanged here, and a started patrol would walk off at once.
    SetStateQuietly(State_Idle);
    if (attacker) ShowClip(Group_Face, DirectionIndex(GetPosition(), attacker->GetPosition(), GetDirectionCount()));
}
