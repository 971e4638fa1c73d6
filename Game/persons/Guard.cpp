/*
 * Moves a guard in one of two roles. A patrol guard walks its list of points, waits between
 * stretches, and while in play tests workers and the hero against its sight cone on each update,
 * cancelling the errands of those it sees. A tower guard hides the cone and skips that test;
 * stopping in attack mode, it works on its target building and then vanishes until it is sent
 * again. Both carry a post object, kept in step with their movement, through which others can
 * target them. OnStateChanged turns each start and stop into the next step of the role.
 */
#include "persons/Guard.h"

#include <cmath>
#include <string>

#include "core/EngineServices.h"
#include "core/Geometry.h"
#include "core/Logger.h"
#include "core/Matrix3.h"
#include "core/Random.h"
#include "core/SoundManager.h"
#include "gameplay/DamagedBuildings.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

constexpr float kShadowScale = 0.75f;
constexpr int32_t kStartDirection = 3;
constexpr int32_t kClipLayer = 1;

// Jobs 2 to 7, 9 and 10 count, while 8 does not. The numbers are CWorker's own job codes, so a
// change there has to be matched here.
bool WorkerSeenOnItsWay(int job) { return (job >= 2 && job <= 7) || job == 9 || job == 10; }
bool HeroSeenOnItsWay(int job) { return job >= 2 && job <= 5; }

// Where a widget stands on the screen: its anchor point through its world transform.
Vector ScreenPoint(const CBaseWidget& widget) { return widget.GetTransform().GetWorldTransform().position; }

}  // namespace

CGuard* CGuard::Create() { return CreateWidget<CGuard>(); }

CGuard::~CGuard() { DestroyDetachedClips(m_clips); }

void CGuard::Init() {
    m_towerGuard = 0;
    m_busy = false;
    m_pathObject.Reset();
    CPerson::Init();
    SetPersonType(Type_Guard);
    m_currentClip = nullptr;
    SetSpeedEffects(false);
    m_attackMode = 0;
    SetSpeed(kPatrolSpeed);
    // Set before the layout is loaded, because TakeLooks ends by showing a clip and SetAnimation
    // passes this speed on.
    m_clipSpeed = 1.0f;
    // A four-cornered fan measured from the middle of the cone image's bottom edge: the guard's
    // end at 0, 0, the two sides 35 out and 84 away, and the tip 100 away.
    m_sight = {Vector(0.0f, 0.0f, 0.0f), Vector(-35.0f, -84.0f, 0.0f), Vector(0.0f, -100.0f, 0.0f),
               Vector(35.0f, -84.0f, 0.0f)};
    float idle = 0.0f;
    ReloadLayout(kLayout, nullptr, idle, [this] { TakeLooks(); });
}

void CGuard::TakeLooks() {
    m_shadow = GetVersion() == 1 ? CreateShadow("guard", kShadowScale) : nullptr;
    m_cone = QVX::stratum::ui::CImageWidget::CreateWithTexture(kConeImage);
    m_cone->SetHotSpot(QVX::HS_MD, Vector());
    m_cone->SetPositionF(0.0f, -5.0f, 0.0f);
    AddChild(m_cone);
    TakeLayeredClips(m_clips, [](int32_t g, int32_t d) { return ClipTag(EClipGroup(g), d); }, kClipLayer, "Guard",
                     kLayout);
    ShowClip(Group_Stand, kStartDirection);
}

CBaseWidget* CGuard::GetClip(EClipGroup group, int32_t direction) const { return ClipOf(m_clips, group, direction); }

void CGuard::ShowClip(EClipGroup group, int32_t direction) {
    if (CBaseWidget* clip = GetClip(group, direction)) SetAnimation(clip);
}

void CGuard::SetAnimation(CBaseWidget* clip) { WearClipOnLayer(clip, kClipLayer, m_clipSpeed); }

void CGuard::OnAddedToParent() {
    // A guard that already has its post keeps it when it is added to a parent again, so it does
    // not end up with two.
    if (m_post.Get() || !GetParent()) return;
    IFieldObject* post = m_post.Make(IPostPerson::kGuardPostType, *this);
    if (!post) return;
    // A guard made by a script has no point until its patrol starts.
    if (CField* field = FieldOrNull(); field && GetCurrentPointId() >= 0)
        if (SGamePoint* point = field->GetPoint(GetCurrentPointId())) post->SetPoint(point);
    // Out of play until a tower guard sets off; a patrol guard's post is never clicked.
    m_post.SetClickable(false);
    if (m_towerGuard) m_post.SetLayer(0);
    post->SetPerson(this);
}

void CGuard::InitAsTowerGuard() {
    m_towerGuard = 1;
    if (m_cone) m_cone->SetVisible(false);
    SetSpeed(kTowerSpeed);
    m_clipSpeed = kTowerClipSpeed;
    m_post.SetClickable(false);
}

void CGuard::PlayRandomVoice() {
    const std::string name = "person_guard_" + std::to_string(QVX::Rand15() % 2 + 1);
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (sounds && sounds->GetSound(name)) sounds->Play(name);
}

void CGuard::AddPoint(SGamePoint* point, float wait, int32_t order) { m_patrol.Add(point, wait, order, "Guard"); }

void CGuard::Run() {
    // Once out of play, a late call must not start another stretch of the patrol.
    if (m_outOfPlay) return;
    QVX::GetLog().Write("CGuard::Run - Start");
    // The post takes the first point at once: clicked on the first stretch it still has a road point.
    m_patrol.Step(*this, false, [this] { OnPointReached(); });
    QVX::GetLog().Write("CGuard::Run - End");
}

void CGuard::Deactivate() {
    m_patrol.Clear();
    m_outOfPlay = true;
    if (m_cone) m_cone->SetVisible(false);
    PopOut();
}

void CGuard::Disappear() {
    // Dropped first, so that a pending wait cannot start the next stretch while the guard is
    // vanishing.
    m_patrol.DropWait();
    // A tower guard comes back at the tower's next send; a patrol guard stops where it is.
    if (!m_towerGuard) {
        m_outOfPlay = true;
        SetStateQuietly(State_Idle);
    }
    m_post.Vanish(*this, kVanishSeconds);
}

// Stops the guard for a fight and turns it to the attacker. Null marks the end of the fight:
// nobody is left to face, and the building the guard was after, if it still exists, leaves the
// damaged list.
void CGuard::FaceAttacker(CBaseWidget* attacker) {
    m_patrol.DropWait();
    SetStateQuietly(State_Idle);
    if (attacker) {
        ShowClip(Group_Face, DirectionIndex(GetPosition(), attacker->GetPosition(), GetDirectionCount()));
    } else if (IFieldObject* building = m_pathObject.Get()) {
        CDamagedBuildings::Unlist(building);
    }
}

void CGuard::SetDirection(int32_t direction) {
    ShowClip(Group_Walk, direction);
    if (m_cone) {
        // Eight directions of 45 degrees each, brought into 0 to 360: direction 3 gives 135, 8
        // gives 0, and -1 gives -45, which becomes 315.
        float angle = std::fmod(float(direction) * 45.0f, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        m_cone->SetRotation(angle);
    }
}

void CGuard::OnStateChanged() {
    const int32_t direction = GetDirection();
    if (GetState() == State_Moving) {
        // A patrol guard ignores movement until its patrol has started; a tower guard may move
        // without one.
        if (!m_patrol.IsStarted() && !m_towerGuard) return;
        SetVisible(true);
        if (m_towerGuard) {
            m_post.SetClickable(true);
            if (IFieldObject* post = m_post.Get()) post->SetTaked(false);
        }
        if (direction >= 0 && direction < 8) ShowClip(Group_Walk, direction);
        return;
    }
    if (GetState() != State_Idle) return;
    // For a tower guard a stop means either the building is reached, and the attack begins, or the
    // walk is over, and it is hidden. It has no patrol to go on with.
    if (m_towerGuard) {
        if (m_attackMode)
            Attack();
        else
            SetVisible(false);
        return;
    }
    if (m_outOfPlay || !m_patrol.IsStarted() || m_patrol.GetCount() == 0) return;
    if (direction >= 0 && direction < 8) ShowClip(Group_Stand, direction);
    m_patrol.WaitThenRun(*this);
}

void CGuard::Attack() {
    IFieldObject* building = m_pathObject.Get();
    if (auto* target = dynamic_cast<CBaseWidget*>(building))
        ShowClip(Group_Face, DirectionIndex(GetPosition(), target->GetPosition(), GetDirectionCount()));
    m_busy = true;
    if (!building) return;
    building->SetDamaged(true);
    // The work can outlast the guard, so the callback holds a reference that yields null once the
    // guard is gone, not a bare pointer.
    const CWidgetRef<CGuard> self(this);
    building->StartWork([self] {
        if (CGuard* guard = self.Get()) guard->OnAttackDone();
    });
}

void CGuard::OnAttackDone() {
    m_busy = false;
    const int32_t direction = GetDirection();
    if (direction >= 0 && direction < 8) ShowClip(Group_Walk, direction);
    // Cleared so that the next stop hides the guard instead of starting another attack.
    m_attackMode = 0;
    Disappear();
    if (IFieldObject* post = m_post.Get()) post->HideSelection(false);
    if (CField* field = FieldOrNull()) field->SetSelectedObject(nullptr);
    if (IFieldObject* building = m_pathObject.Get()) {
        CDamagedBuildings::Unlist(building);
        building->SetDamaged(false);
    }
}

void CGuard::OnPointReached() { m_post.SetPointId(GetCurrentPointId()); }

void CGuard::OnMove(const Vector& position) { MoveWithPost(m_post, position); }

void CGuard::UpdateSightPolygon() {
    m_screenSight.clear();
    if (!m_cone) return;
    const Vector size = m_cone->GetSize();
    QVX::Matrix3 world;
    world.BuildFromTransform(m_cone->GetTransform().GetWorldTransform());
    // Shifts each point from the bottom middle to the image's own corner, then takes it through
    // the world transform, so the area turns with the cone. For an image of 80 by 100, the point
    // 0, 0 becomes 40, 100 and the tip 0, -100 becomes 40, 0.
    for (const Vector& point : m_sight)
        m_screenSight.push_back(world.TransformPointFull(Vector(point.x + size.x / 2.0f, point.y + size.y, 0.0f)));
}

bool CGuard::Sees(const CBaseWidget& person) const {
    // Fewer than three points enclose no area, so a guard without a cone sees nobody. Only the
    // person's anchor point counts, not its whole picture.
    return m_screenSight.size() >= 3 && QVX::IsPointInPolygon(ScreenPoint(person), m_screenSight);
}

void CGuard::LookOut(CField& field, bool trace) {
    UpdateSightPolygon();
    for (IFieldPerson* person : field.GetWorkers()) {
        auto* worker = dynamic_cast<CWorker*>(person);
        if (!worker || !WorkerSeenOnItsWay(worker->GetJob()) || !Sees(*worker)) continue;
        if (trace) QVX::GetLog().Write("CGuard::Update - Before reset worker action");
        worker->CancelAction();
        if (trace) QVX::GetLog().Write("CGuard::Update - After reset worker action");
    }
    // A level without a hero has nobody else to stop.
    auto* hero = dynamic_cast<CMorvane*>(field.GetMorvane());
    if (!hero || !HeroSeenOnItsWay(hero->GetJob()) || !Sees(*hero)) return;
    if (trace) QVX::GetLog().Write("CGuard::Update - Before reset morvane action");
    hero->CancelAction();
    if (trace) QVX::GetLog().Write("CGuard::Update - After reset morvane action");
}

ReturnCodes CGuard::Update(float seconds) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Returns before the base update, so the guard neither walks nor looks out until the level
    // starts.
    if (scene && scene->IsWaitingForStart()) return QVX::stratum::ui::ReturnCodes_NotHandled;
    // Written every frame: only while developing, or the log grows without bound.
    const bool trace = ConfigBool("cheats");
    if (trace) QVX::GetLog().Write("CGuard::Update - Start");
    // Moves the guard first; LookOut then builds its sight area from this frame's position.
    const ReturnCodes result = CPerson::Update(seconds);
    if (m_towerGuard) {
        m_patrol.MarkStarted();
        return result;
    }
    if (scene && !m_outOfPlay) LookOut(scene->GetField(), trace);
    if (trace) QVX::GetLog().Write("CGuard::Update - End");
    return result;
}
