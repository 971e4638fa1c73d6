#pragma once
#include <cstdint>

#include "gameplay/PostPerson.h"
#include "persons/Patrol.h"
#include "persons/Person.h"
#include "persons/PostLink.h"

struct SGamePoint;

// A mummy: walks its scripted points round a loop without stopping, from the player's first
// click on; its post, which the player clicks to send the companion, follows it.
class CMummy : public CPerson, public IPostPerson {
public:
    enum EClipGroup : int32_t { Group_Walk, Group_Face, Group_Count };
    static constexpr const char* kLayout = "xml/screens/game/mummy.xml";
    static constexpr float kSpeed = 70.0f;
    static constexpr float kVanishSeconds = 0.2f;

    static CMummy* Create();
    // The layout groups: walk 0, face an attacker 2.
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // Makes the post beside the mummy, once, clickable.
    void OnAddedToParent() override;
    // Still while the level waits for its first click.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    // At each point the next one at once.
    void OnStateChanged() override;
    void OnPointReached() override;
    bool IsFree() const override { return false; }

    void AddPoint(SGamePoint* point, float wait, int32_t order);
    // The next step of the loop; the first one also gives the post its point (once it has one).
    void Run();

    QVX::stratum::ui::CBaseWidget* GetPersonWidget() override { return this; }
    void Disappear() override;
    void FaceAttacker(QVX::stratum::ui::CBaseWidget* attacker) override;
    IFieldObject* GetPost() const override { return m_post.Get(); }

    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);
    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    const CPatrol& GetPatrol() const { return m_patrol; }
    bool IsOutOfPlay() const { return m_outOfPlay; }

protected:
    ~CMummy() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMummy() = default;

    void TakeLooks();
    void ShowClip(EClipGroup group, int32_t direction);
    void GivePostCurrentPoint();

    ClipTable<Group_Count> m_clips{};
    CPostLink m_post;
    CPatrol m_patrol;
    bool m_outOfPlay = false;
};
