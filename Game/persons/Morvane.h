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
    static constexpr float kWalkSpeed = 230.0f;

    static CMorvane* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction);

    void Init() override;
    // The puff emitter follows the hero into its parent.
    void OnAddedToParent() override;
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    void OnStateChanged() override;
    // Setting off from the finish point wins the level.
    void SetMoveMode(int32_t pointType) override;
    // Standing, free and walking again for a new level, with no order.
    void ResetAction() override;

    virtual int32_t GetForm() const { return m_form; }
    virtual void SetForm(int32_t form) { m_form = form; }

    // Binds the order whose reward the hero collects, keeping what its target gives now.
    void SetAction(std::shared_ptr<SGameAction> action);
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
    QVX::stratum::ui::CBaseWidget* GetCurrentClip() const { return m_currentClip; }
    QVX::stratum::ui::CBaseWidget* GetShadow() const { return m_shadow; }
    QVX::stratum::particles::CEmmiterWidget* GetPuffEmitter() const { return m_puff; }
    const QVX::Vector& GetPuffOffset() const { return m_puffOffset; }
    float GetIdleTime() const { return m_idleTime; }
    const std::vector<SItemCount>& GetStoredGives() const { return m_storedGives; }
    const std::string& GetStoredDescription() const { return m_storedDescription; }

protected:
    // Frees the clips it took off itself and its emitter.
    ~CMorvane() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMorvane() = default;

    void FreeLooks();
    void TakeClips(std::string& missing);

    std::array<std::array<QVX::stratum::ui::CBaseWidget*, 8>, Group_Count> m_clips{};
    std::array<QVX::stratum::ui::CBaseWidget*, 3> m_ladderClips{};
    QVX::stratum::ui::CBaseWidget* m_standingClip = nullptr;
    QVX::stratum::ui::CBaseWidget* m_currentClip = nullptr;
    float m_idleTime = 0.0f;
    QVX::stratum::ui::CBaseWidget* m_shadow = nullptr;
    int32_t m_form = 0;
    QVX::stratum::particles::CEmmiterWidget* m_puff = nullptr;
    QVX::Vector m_puffOffset;
    std::string m_skinPath;
    std::vector<SItemCount> m_storedGives;
    std::string m_storedDescription;
};
