#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persons/Person.h"

// The master: repairs and carries. Wears one clip at a time out of its layout.
class CMaster : public CPerson {
public:
    // The master's clip groups; each holds the eight direction clips of one layout group.
    enum EClipGroup : int32_t {
        Group_Walk,
        Group_Repair,
        // May be missing from a layout.
        Group_CarryWork,
        Group_Count
    };
    static constexpr int32_t kStandingTag = 1200;
    static constexpr const char* kDefaultSkin = "xml/screens/game/master.xml";
    static constexpr float kWalkSpeed = 150.0f;
    static constexpr float kLingerSeconds = 2.5f;
    static constexpr const char* kRepairSound = "game_master_repair";
    static constexpr const char* kPickupSound = "game_resource_pickup";
    // The master's job codes.
    enum EJob : int32_t {
        Job_Home = 1,
        Job_AtHome = 2,
        Job_ToRepair = 3,
        Job_Repairing = 4,
        Job_ToCarry = 5,
        Job_CarryWork = 6,
        Job_Linger = 7,
    };
    // What a completed work leads to: M1 lingers, M2 carries home what the target gives.
    enum ECompletion : int32_t { Completion_M1, Completion_M2 };

    static CMaster* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // The route, then an early arrival at a large target and the end of lingering.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    // Visible when it walks; the job's arrival when it stops.
    void OnStateChanged() override;
    // No order, standing still, free and not activated, for a new level.
    void ResetAction() override;

    bool IsActivated() const override { return m_activated; }
    void SetActivated(bool activated) override { m_activated = activated; }
    // The first animation of its list, the standing clip.
    void ShowActiveLook() override;
    // Binds the order, keeping what its target gives now for the hand-in at home.
    void SetAction(std::shared_ptr<SGameAction> action);
    void TakeAction(std::shared_ptr<SGameAction> action, bool marker) override {
        (void)marker;
        SetAction(std::move(action));
    }
    // The target called back: its work is done.
    void OnWorkCompleted(ECompletion completion);
    // Builds the look from a layout file.
    void ChangeSkin(const std::string& screenFile) override;
    // Shows the clip as the only one on the master and hides the one shown before.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* animation);

    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    QVX::stratum::ui::CBaseWidget* GetStandingClip() const { return m_standingClip; }
    // Every clip of the master once, the standing clip first.
    const std::vector<QVX::stratum::ui::CBaseWidget*>& GetAnimations() const { return m_animations; }
    QVX::stratum::ui::CBaseWidget* GetCurrentAnimation() const { return m_currentClip; }
    float GetLingerTime() const { return m_lingerTime; }
    const std::string& GetSkin() const { return m_skinPath; }

protected:
    // Frees the clips it took off itself.
    ~CMaster() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMaster() = default;

    void FreeLooks();
    void TakeClips(std::string& missing);
    void ShowClip(EClipGroup group, int32_t direction);
    void Arrive();
    void ArriveHome();
    void WorkWith(int32_t job, EClipGroup group, ECompletion completion);
    void Linger();

    ClipTable<Group_Count> m_clips{};
    QVX::stratum::ui::CBaseWidget* m_standingClip = nullptr;
    std::vector<QVX::stratum::ui::CBaseWidget*> m_animations;
    bool m_activated = false;
    float m_lingerTime = kLingerSeconds;
    std::string m_skinPath;
};
