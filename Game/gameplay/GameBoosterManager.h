#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "gameplay/GameBooster.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX {
class CValuesStore;
}

// The level's boosters: read from the booster file, worn on the player's five body slots, shown
// as buttons on the HUD's booster panel (scene child 316) and, for the active ones, charged,
// clicked and acting. Field objects, buildings and persons ask it every frame whether a booster
// is active and what its effect is. One per level; it lives in the scene's update container.
class CGameBoosterManager : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    using ButtonEvent = QVX::stratum::ui::CButtonWidget_EventType;

    static constexpr const char* kFile = "xml/config/boosters.xml";
    static constexpr const char* kLuxFile = "xml/config/boosters_lux.xml";
    // More boosters than this in a file are cut: the panel's tags above it mean other things.
    static constexpr int kMaxBoosters = 100;
    // The panel's swap buttons; each is named after the tags of its pair's buttons, "3_6".
    static constexpr int kPairTag = 99;
    // A booster button's children.
    static constexpr int kFillTag = 0;
    static constexpr int kReadyLookTag = 20;
    static constexpr int kChargingLookTag = 21;
    static constexpr int kBurstTag = 30;
    static constexpr int kHudEmitters = 3;
    static constexpr const char* kHudEmitterFile = "xml/effects/booster_hud.xml";
    static constexpr const char* kReadySound = "game_craft_activated";
    // The info panel's tag while it shows the text of the booster at this HUD index plus it.
    static constexpr int kHoverPanelTag = 5000;
    static constexpr float kBurstSeconds = 0.3f;
    static constexpr float kHudEmitterSeconds = 0.5f;
    static constexpr int kBodySlots = 5;
    // "head" 0, "left_hand" 1, "leg" 2, "body" 3, "right_hand" 4.
    static const std::array<const char*, kBodySlots> kBodySlotNames;

    static CGameBoosterManager* Create();
    // The slot of a body slot name; a name outside the five counts as "leg".
    static int BodySlot(const std::string& type);
    // The current scene's booster when it is active, with its effect; false without a scene or
    // a manager.
    static bool IsActiveInScene(const std::string& id, float* effect = nullptr);
    // A swap button's name as the two tags it joins; false for anything else.
    static bool ParsePairName(const std::string& name, int& first, int& second);

    // The records of a booster file for a level, in file order, without their buttons; a bad
    // count or a record without an id or with a repeated one is reported and cut or left out.
    static std::vector<SGameBooster> ReadBoosters(const QVX::CValuesStore& values, int level,
                                                  const std::string& source, int& count);

    // Reads the level's booster file and prepares the current scene's booster panel.
    void LoadLevel(int level, bool lux);
    // The same from a store already read; `source` names it in reports. The panel may be null.
    void Load(const QVX::CValuesStore& values, int level, Widget* panel, const std::string& source);

    // Activated and worn, and passive or acting. False for an id not loaded.
    bool IsBoosterActive(const std::string& id) const;
    // 0 for an id not loaded.
    float GetBoosterEffect(const std::string& id) const;
    // Available from now on in this level; a pair's swap button shows once both are.
    void ActivateBooster(const std::string& id);
    // Worn, its button charging from 0 (or ready, when passive); the profile's body slot takes
    // the id and the profile is saved.
    void WearBooster(const std::string& id);
    // Taken off and its button hidden; the profile's slot is left as it is.
    void UnwearBooster(const std::string& id);
    // A swap button: the worn one of its pair is taken off and the other put on, with the charge.
    void OnPairButton(Widget* pair, ButtonEvent kind);
    // Shows the buttons of the worn, activated boosters that are not used up, in id order.
    void RefreshButtons();
    // The "coat" and the "medal" change how some obstacles describe themselves.
    void RefreshBoostedObjects(const std::string& id);
    // The hover texts and the charging and acting of the worn boosters, once play has started.
    ReturnCodes Update(float seconds) override;
    // A booster button: a ready booster acts on the field's buildings.
    void OnBoosterButton(Widget* button, ButtonEvent kind);

    virtual int GetBoostersCount() const { return m_boostersCount; }
    virtual void SetBoostersCount(int count) { m_boostersCount = count; }

    // Null for an id not loaded.
    const SGameBooster* GetBooster(const std::string& id) const;
    const std::map<std::string, SGameBooster>& GetBoosters() const { return m_boosters; }
    // The boosters that have acted in this level.
    int GetUsedBoostersCount() const { return static_cast<int>(m_usedBoosters.size()); }
    QVX::stratum::particles::CEmmiterWidget* GetHudEmitter(int index) const;

    // For tests of the readers: a loaded, activated, worn passive booster of this effect, or,
    // when not active, one that is not worn.
    void SetBoosterForTest(const std::string& id, bool active, float effect = 1.0f);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGameBoosterManager() = default;
    // Leaves the scene without a manager when it still names this one.
    ~CGameBoosterManager() override;

    // The info panel's message for a hovered button and its end; nothing while the scene has no
    // info panel.
    virtual void ShowHoverText(const std::string& textId, int panelTag);
    virtual void HideHoverText(int panelTag);

private:
    SGameBooster* Find(const std::string& id);
    SGameBooster* FindByNumber(int number);
    void Report(const std::string& what) const;
    // The pair's two boosters, or false (with a report) when the name does not give two loaded ones.
    bool PairOf(Widget* pair, SGameBooster*& first, SGameBooster*& second);
    void UpdateHover(SGameBooster& booster);
    void UpdateCharge(SGameBooster& booster, float seconds);
    // Over the field's buildings; the number acted on.
    int ActOnBuildings(SGameBooster& booster);
    void PlayHudEmitter(int index, float seconds, const SGameBooster& booster);
    void SaveToProfile(const SGameBooster& booster);

    int m_boostersCount = 0;
    std::map<std::string, bool> m_usedBoosters;
    std::map<std::string, SGameBooster> m_boosters;
    std::array<QVX::stratum::particles::CEmmiterWidget*, kHudEmitters> m_hudEmitters{};
    std::string m_source;
};
