#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/ObjectConfig.h"
#include "persons/Person.h"

class IFieldObject;

namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// A worker: takes the worker orders from the house. Wears one clip at a time out of its layout.
class CWorker : public CPerson {
public:
    // The worker's clip groups; each holds the eight direction clips of one layout group.
    enum EClipGroup : int32_t {
        Group_Walk,
        Group_Carry,
        Group_Break,
        Group_Repair,
        Group_Clear,
        Group_FoodTree,
        Group_Ladder,
        // The walk clips again.
        Group_Jump,
        Group_Custom,
        Group_Paint,
        Group_Acid,
        Group_Tower,
        Group_Count
    };
    static constexpr int32_t kStandingTag = 1300;
    static constexpr int32_t kTrailTag = 999;
    static constexpr int32_t kDustTag = 998;
    static constexpr const char* kDefaultSkin = "xml/screens/game/worker.xml";
    // The worker's job codes.
    enum EJob : int32_t {
        Job_OutOfPlay = 0,
        Job_Ready = 1,
        Job_ToTake = 2,
        Job_ToBreak = 3,
        Job_ToRepair = 4,
        Job_ToClear = 5,
        Job_ToFoodTree = 6,
        Job_ToCustom = 7,
        Job_ToPaint = 8,
        Job_ToAcid = 9,
        Job_ToTower = 10,
        Job_ToOther = 11,
        Job_WorkFacing = 13,
        Job_WorkOnArrival = 14,
        Job_WorkWithDust = 15,
        Job_Home = 16,
        Job_Linger = 17,
    };
    // What a completed work leads to.
    enum ECompletion : int32_t { Completion_A, Completion_B, Completion_C, Completion_D, Completion_E };
    static constexpr float kWalkSpeed = 230.0f;
    static constexpr float kLadderSpeed = 50.0f;
    static constexpr float kJumpSpeed = 280.0f;

    static CWorker* Create();
    // The layout tag of a group's clip of one direction.
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // The emitters follow the worker into its parent.
    void OnAddedToParent() override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // Keeps the worker and its trail in depth order on the field.
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    void OnStateChanged() override;
    void SetMoveMode(int32_t pointType) override;
    // Back at home and ready for a new level: no order, no emitters, nothing pending.
    void ResetAction() override;

    // Binds the order as the current one. Without `marker` the worker keeps what the target
    // gives now (an order whose target is gone or off the road is handed back instead); with
    // it the dust emitter goes over the target.
    void SetAction(std::shared_ptr<SGameAction> action, bool marker);
    // A guard saw the worker: the order is handed back, its cost refunded, and the worker walks home.
    void CancelAction();
    // The target called back: its work is done.
    void OnWorkCompleted(ECompletion completion);
    void TakeAction(std::shared_ptr<SGameAction> action, bool marker) override { SetAction(std::move(action), marker); }
    // Builds the look from a layout file; the path loaded last again does nothing.
    void ChangeSkin(const std::string& screenFile) override;
    const std::string& GetSkin() const { return m_skinPath; }
    // Shows the clip as the only one on the worker; the current clip again does nothing.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);
    // One of the order voices, half of the time.
    void PlayRandomVoice() override;
    // Frame callbacks of the work clips.
    void HitTarget();
    void PlayShootSound();
    void PlayCarryTreeSound();

    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    QVX::stratum::ui::CBaseWidget* GetIdleClip() const { return m_idleClip; }
    QVX::stratum::particles::CEmmiterWidget* GetTrailEmitter() const { return m_trail; }
    QVX::stratum::particles::CEmmiterWidget* GetDustEmitter() const { return m_dust; }
    const QVX::Vector& GetTrailOffset() const { return m_trailOffset; }
    bool IsJumping() const { return m_jumping; }
    bool IsOnLadder() const { return m_onLadder; }
    int32_t GetLadderDirection() const { return m_ladderDirection; }
    int32_t GetJumpDirection() const { return m_jumpDirection; }

protected:
    // Frees the clips it took off itself and its emitters.
    ~CWorker() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWorker() = default;

    // The clips that are no child now and both emitters, wherever they are.
    void FreeLooks();
    void TakeClips(std::string& missing);
    void TakeEmitters(std::string& missing);

    bool TargetNeeds() const;
    // The clip of the group in the direction; an unknown direction keeps the clip shown.
    void ShowClip(EClipGroup group, int32_t direction);
    void ShowClipFacingTarget(EClipGroup group);
    void Arrive();
    // Starts the target's work with the completion, then hands the order back.
    void WorkWith(ECompletion completion);
    void CarryHome(bool withSound);
    void Linger();
    void ArriveHome();
    void EndLadder();

    ClipTable<Group_Count> m_clips{};
    QVX::stratum::ui::CBaseWidget* m_idleClip = nullptr;
    std::string m_skinPath;
    QVX::stratum::particles::CEmmiterWidget* m_trail = nullptr;
    QVX::stratum::particles::CEmmiterWidget* m_dust = nullptr;
    QVX::Vector m_trailOffset;
    bool m_jumping = false;
    bool m_onLadder = false;
    int32_t m_ladderDirection = 0;
    int32_t m_jumpDirection = 0;
};
