#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/ObjectConfig.h"
#include "persons/Person.h"

namespace QVX::stratum::particles {
class CEmmiterWidget;
}
namespace QVX::stratum::helpers {
class CActionQueue;
}

// The hero. Wears one clip at a time out of its layout.
class CMorvane : public CPerson {
public:
    // The hero's clip groups; each holds the eight direction clips of one layout group.
    enum EClipGroup : int32_t {
        Group_Walk,
        Group_Carry,
        Group_Strike,
        Group_Bat,
        Group_Super,
        Group_Hoover,
        // May be missing from a layout.
        Group_Research,
        Group_Count
    };
    static constexpr int32_t kStandingTag = 1300;
    static constexpr int32_t kFirstLadderTag = 1500;
    static constexpr int32_t kPuffTag = 998;
    static constexpr const char* kDefaultSkin = "xml/screens/game/morvane.xml";
    // The hero's job codes.
    enum EJob : int32_t {
        Job_ToCustom = 2,
        // The custom action worked with the standing clip.
        Job_ToCustomStanding = 3,
        Job_ToSuper = 4,
        Job_ToHoover = 5,
        Job_ToResearch = 6,
        Job_Home = 7,
        Job_Linger = 8,
    };
    static constexpr float kWalkSpeed = 230.0f;
    static constexpr float kLadderSpeed = 50.0f;
    static constexpr float kFlightSpeed = 270.0f;
    static constexpr float kBatChangeSeconds = 0.2f;
    static constexpr const char* kBatSound = "game_bat_transform";
    // Strikes on a scripted target with this hit sound do not reach it.
    static constexpr const char* kRepairHitSound = "game_hit_repair";

    static CMorvane* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // The puff emitter follows the hero into its parent.
    void OnAddedToParent() override;
    // The route, then an early arrival at a large target and the end of lingering.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    // Visible when it walks; the job's arrival when it stops.
    void OnStateChanged() override;
    // Ladders, jumps, and setting off from the finish point, which wins the level.
    void SetMoveMode(int32_t pointType) override;
    // Standing, free and walking again for a new level, with no order.
    void ResetAction() override;

    virtual int32_t GetForm() const { return m_form; }
    virtual void SetForm(int32_t form) { m_form = form; }

    // The puff, then after a moment the bat.
    void ConvertToBat();
    // Binds the order whose reward the hero collects, keeping what its target gives now.
    void SetAction(std::shared_ptr<SGameAction> action);
    // A guard saw the hero on its way: the order is handed back, its cost refunded, and the hero
    // walks home free. Refused (false) once the work has started or without an order.
    bool CancelAction();
    void TakeAction(std::shared_ptr<SGameAction> action, bool marker) override {
        (void)marker;
        SetAction(std::move(action));
    }
    // Builds the look from a layout file; the path loaded last again does nothing.
    void ChangeSkin(const std::string& screenFile) override;
    // The path loaded last; empty right after initialisation, so the next change always loads.
    const std::string& GetSkin() const { return m_skinPath; }
    // Shows the clip as the only one on the hero; the current clip again does nothing.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);
    // One of the hero's order voices, when the sound exists.
    void PlayRandomVoice() override;
    // Frame callback of the strike clips.
    void HitTarget();

    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    // 0 to 2: tags 1500 to 1502.
    QVX::stratum::ui::CBaseWidget* GetLadderClip(int32_t index) const;
    QVX::stratum::ui::CBaseWidget* GetStandingClip() const { return m_standingClip; }
    QVX::stratum::particles::CEmmiterWidget* GetPuffEmitter() const { return m_puff; }
    const QVX::Vector& GetPuffOffset() const { return m_puffOffset; }
    bool IsOnLadder() const { return m_onLadder; }
    int32_t GetLadderClipIndex() const { return m_ladderIndex; }
    bool IsBatFlight() const { return m_batFlight; }
    int32_t GetFlightDirection() const { return m_flightDirection; }
    // From the arrival at the target until the order is given up or the hero is reset.
    bool IsWorkStarted() const { return m_workStarted; }

protected:
    // Frees the clips it took off itself and its emitter.
    ~CMorvane() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMorvane() = default;

    void FreeLooks();
    void TakeClips(std::string& missing);

    void Arrive();
    void ArriveHome();
    // Shows the group's clip facing the target; a work clip starts from its first frame.
    void ShowFacingTarget(EClipGroup group, bool restart);
    void WorkWithCompletion();
    void OnWorkCompleted();
    // Off the ladder and out of the flight, at walking speed, with the clip of the way on.
    void EndClimbOrFlight();
    // The clip of the group in the direction; an unknown direction keeps the clip shown.
    void ShowClip(EClipGroup group, int32_t direction);
    void DropBatQueue();

    ClipTable<Group_Count> m_clips{};
    std::array<QVX::stratum::ui::CBaseWidget*, 3> m_ladderClips{};
    QVX::stratum::ui::CBaseWidget* m_standingClip = nullptr;
    int32_t m_form = 0;
    QVX::stratum::particles::CEmmiterWidget* m_puff = nullptr;
    QVX::Vector m_puffOffset;
    std::string m_skinPath;
    bool m_onLadder = false;
    int32_t m_ladderIndex = 0;
    bool m_batFlight = false;
    int32_t m_flightDirection = 0;
    bool m_workStarted = false;
    // The pending change into a bat; a reset makes its callback a no-op.
    QVX::stratum::helpers::CActionQueue* m_batQueue = nullptr;
    uint32_t m_formEpoch = 0;
};
