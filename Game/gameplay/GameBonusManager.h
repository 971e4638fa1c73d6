#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/BonusGroup.h"
#include "gameplay/BonusSlot.h"
#include "gameplay/GameBonus.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CSliderWidget;
}

// The level's bonus bar: it fills with play time and readies the bonuses placed along it; a
// used bonus spends bar time and runs its effect for a while (0 faster walking, 1 faster work,
// 2 the level clock stands). One for the run, kept across scenes; each level start finds the
// scene's panel again and sets the level's bonus type.
class CGameBonusManager : public QVX::stratum::ui::CBaseWidget {
public:
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    static constexpr const char* kConfigPath = "xml/config/bonuses.xml";
    static constexpr int kSlotCount = 3;
    // The scene's child that holds the bar and the slots' widgets.
    static constexpr int kPanelTag = 306;
    static constexpr int kFillTag = 10;
    static constexpr int kReadyLookTag = 20;
    static constexpr int kBurstTag = 30;
    static constexpr int kHoverAreaTag = 40;
    static constexpr int kBarTag = 100;
    // A larger "count" is taken for a typo.
    static constexpr int kMaxGroupCount = 100;
    static constexpr int kKeyF = 70;
    static constexpr float kBurstSeconds = 0.3f;
    static constexpr const char* kReadySound = "game_craft_activated";
    static constexpr const char* kHoverMessagePrefix = "info_panel_bonus_";

    // Made, loaded and initialised on first use.
    static CGameBonusManager* GetInstance();

    // Reads the file's groups, appended to those there are; a bad file is reported and adds what
    // could be read of it.
    void LoadConfig();
    // The groups emptied and the file read again.
    void ReloadConfig();
    // Finds the current scene's panel (none is fine: the slots then drive no widgets).
    void Init() override;
    // Places the group's bonuses; a type without a group hides the bar.
    void SetBonusType(int32_t type);
    ReturnCodes Update(float seconds) override;
    // The slot's button was clicked: its effect starts and the bar pays for it.
    void ActivateBonus(int32_t index);
    // The hover areas' listener.
    ReturnCodes OnBonusAreaEvent(QVX::stratum::ui::CBaseWidget* area, QVX::stratum::ui::CBaseWidget_EventType kind);
    // Drops the panel's widgets, which go with their scene.
    void ForgetPanel();

    // The slot's effect while it runs; false (the factor untouched) otherwise or for a bad index.
    bool GetActiveEffect(int32_t index, float& effect) const;
    bool IsSlotActive(int32_t index) const;
    const SBonusSlot& GetSlot(int32_t index) const { return m_slots[static_cast<size_t>(index)]; }
    bool IsUsed(int32_t index) const { return index >= 0 && index < kSlotCount && m_used[size_t(index)]; }
    const std::vector<SBonusGroup>& GetGroups() const { return m_groups; }
    const std::vector<SGameBonus>& GetBonuses() const { return m_bonuses; }
    float GetElapsed() const { return m_elapsed; }
    float GetTotal() const { return m_total; }
    QVX::stratum::ui::CSliderWidget* GetBar() const { return m_bar; }
    QVX::stratum::ui::CBaseWidget* GetPanel() const { return m_panel; }
    // The message the hovered area shows in the info panel; empty when none is hovered.
    const std::string& GetHoverMessage() const { return m_hoverMessage; }
    // How many boosters were used in the level, for the trophy that counts bonuses and boosters
    // together; none until the booster manager gives it.
    void SetUsedBoosterCounter(std::function<int()> counter) { m_usedBoosters = std::move(counter); }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGameBonusManager() = default;
    ~CGameBonusManager() override = default;

private:
    void ReadConfig();
    void ShowCharging(SBonusSlot& slot, float share);
    void SetFill(SBonusSlot& slot, float share);
    static float ChargeShare(const SBonusSlot& slot, float filled);

    std::array<bool, kSlotCount> m_used{};
    std::array<SBonusSlot, kSlotCount> m_slots{};
    std::vector<SGameBonus> m_bonuses;
    std::vector<SBonusGroup> m_groups;
    QVX::stratum::ui::CBaseWidget* m_panel = nullptr;
    QVX::stratum::ui::CSliderWidget* m_bar = nullptr;
    float m_elapsed = 0.0f;
    float m_total = 0.0f;
    std::string m_hoverMessage;
    std::function<int()> m_usedBoosters;
};
