#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/Vector.h"
#include "gameplay/FieldObject.h"
#include "gameplay/PostPerson.h"
#include "gameplay/WidgetRef.h"
#include "persons/Patrol.h"
#include "persons/Person.h"
#include "persons/PostLink.h"

struct SGamePoint;
class CField;

// A guard: walks its scripted points back and forth and sends home every worker and the hero it
// sees on their way to an order; a guard tower's guard instead walks to a building to take a
// level from it. Its post, which the player clicks to send the companion, follows it.
class CGuard : public CPerson, public IPostPerson {
public:
    enum EClipGroup : int32_t { Group_Walk, Group_Stand, Group_Face, Group_Count };
    static constexpr const char* kLayout = "xml/screens/game/guard.xml";
    static constexpr const char* kConeImage = "images/person/guardsman/vision_cone.png";
    static constexpr float kPatrolSpeed = 20.0f;
    static constexpr float kTowerSpeed = 80.0f;
    static constexpr float kTowerClipSpeed = 4.0f;
    static constexpr float kVanishSeconds = 0.2f;

    static CGuard* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(group, direction); }

    // The defaults and the looks: layout, shadow, vision cone, standing facing down-left.
    void Init() override;
    // Makes the post beside the guard, once.
    void OnAddedToParent() override;
    // Nothing while the level waits for its first click; the walk, then the look-out.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // The post follows; both re-sorted after 8 units of height.
    void OnMove(const QVX::Vector& position) override;
    // The walk clip and the cone turned 45 degrees a direction.
    void SetDirection(int32_t direction) override;
    void OnStateChanged() override;
    // The post takes the guard's point, so routes to it lead to the guard.
    void OnPointReached() override;
    bool IsFree() const override { return false; }
    // "person_guard_1" or "person_guard_2", when it exists.
    void PlayRandomVoice() override;

    // ---- the patrol (scripts) ----
    void AddPoint(SGamePoint* point, float wait, int32_t order);
    // The next step of the patrol; nothing once the guard vanished or was deactivated.
    void Run();
    // The patrol ends with a small pop-out; the guard looks out no more.
    void Deactivate();

    // ---- what the post, the companion and the tower ask ----
    QVX::stratum::ui::CBaseWidget* GetPersonWidget() override { return this; }
    // Fades out; the orders on the post end and it stops catching input. A patrol guard neither
    // walks nor looks out after it.
    void Disappear() override;
    // Stops and faces the attacker, dropping a pending wait; null takes the building off the
    // damaged list instead.
    void FaceAttacker(QVX::stratum::ui::CBaseWidget* attacker) override;
    IFieldObject* GetPost() const override { return m_post.Get(); }
    bool IsBusy() const override { return m_busy; }
    void SetBusy(bool busy) override { m_busy = busy; }
    IFieldObject* GetPathObject() const override { return m_pathObject.Get(); }
    void SetPathObject(IFieldObject* building) override { m_pathObject.Set(building); }
    // Cone hidden, fast, its post out of play until it sets off.
    void InitAsTowerGuard() override;
    void SetAttackMode(int mode) override { m_attackMode = mode; }

    // Shows the clip as the only one worn, at the guard's clip speed.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);

    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    QVX::stratum::ui::CBaseWidget* GetVisionCone() const { return m_cone; }
    // The sight area in cone units, and on the screen as last rebuilt.
    const std::vector<QVX::Vector>& GetSightPolygon() const { return m_sight; }
    const std::vector<QVX::Vector>& GetScreenSightPolygon() const { return m_screenSight; }
    // Rebuilds the screen polygon from the cone's place and turn.
    void UpdateSightPolygon();
    bool IsTowerGuard() const { return m_towerGuard != 0; }
    int GetAttackMode() const { return m_attackMode; }
    float GetClipSpeed() const { return m_clipSpeed; }
    // Vanished or deactivated: no walk, no look-out.
    bool IsOutOfPlay() const { return m_outOfPlay; }
    const CPatrol& GetPatrol() const { return m_patrol; }

protected:
    ~CGuard() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGuard() = default;

    void TakeLooks();
    void ShowClip(EClipGroup group, int32_t direction);
    // The workers and the hero on their way to an order inside the screen polygon give it up.
    void LookOut(CField& field, bool trace);
    bool Sees(const QVX::stratum::ui::CBaseWidget& person) const;
    // Arrived at the building in attack mode: it starts taking a level from it.
    void Attack();
    // The building lost its level: the guard goes, the building leaves the damaged list.
    void OnAttackDone();

    int32_t m_towerGuard = 0;
    ClipTable<Group_Count> m_clips{};
    QVX::stratum::ui::CBaseWidget* m_cone = nullptr;
    std::vector<QVX::Vector> m_sight;
    std::vector<QVX::Vector> m_screenSight;
    CWidgetRef<IFieldObject> m_pathObject;
    float m_clipSpeed = 1.0f;
    bool m_busy = false;
    int m_attackMode = 0;
    CPostLink m_post;
    CPatrol m_patrol;
    bool m_outOfPlay = false;
};
