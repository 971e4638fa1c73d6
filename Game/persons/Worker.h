#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "persons/Person.h"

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

    // Binds the order as the current one (none drops it); with `marker` the worker's marker
    // goes over the target instead of keeping the reward.
    void SetAction(std::shared_ptr<SGameAction> action, bool marker);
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
    QVX::stratum::ui::CBaseWidget* GetCurrentClip() const { return m_currentClip; }
    QVX::stratum::ui::CBaseWidget* GetShadow() const { return m_shadow; }
    QVX::stratum::particles::CEmmiterWidget* GetTrailEmitter() const { return m_trail; }
    QVX::stratum::particles::CEmmiterWidget* GetDustEmitter() const { return m_dust; }
    const QVX::Vector& GetTrailOffset() const { return m_trailOffset; }
    float GetIdleTime() const { return m_idleTime; }
    bool IsJumping() const { return m_jumping; }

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

    std::array<std::array<QVX::stratum::ui::CBaseWidget*, 8>, Group_Count> m_clips{};
    QVX::stratum::ui::CBaseWidget* m_idleClip = nullptr;
    QVX::stratum::ui::CBaseWidget* m_shadow = nullptr;
    std::string m_skinPath;
    QVX::stratum::ui::CBaseWidget* m_currentClip = nullptr;
    float m_idleTime = 0.0f;
    QVX::stratum::particles::CEmmiterWidget* m_trail = nullptr;
    QVX::stratum::particles::CEmmiterWidget* m_dust = nullptr;
    QVX::Vector m_trailOffset;
    bool m_jumping = false;
};
