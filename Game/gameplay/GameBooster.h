#pragma once
#include <string>

namespace QVX::stratum::ui {
class CBaseWidget;
class CButtonWidget;
class CImageWidget;
}  // namespace QVX::stratum::ui
namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// One booster of the level: what the booster file says of it, where it stands on the HUD's
// booster panel, and how far its charge has come.
struct SGameBooster {
    enum EState : int { State_Charging = 0, State_Ready = 1, State_Acting = 2, State_UsedUp = 3 };
    // An effect time of this many seconds means once per level.
    static constexpr float kOncePerLevel = 999.0f;

    bool worn = false;
    // Available in this level.
    bool activated = false;
    int position = 0;
    // The body slot name.
    std::string type;
    std::string id;
    float effect = 0.0f;
    // 0: the effect is immediate.
    float effectTime = 0.0f;
    float timer = 0.0f;
    // 0: a passive booster.
    float cooldown = 0.0f;
    // The booster's number in the file: its button's tag on the panel.
    int number = -1;
    // Null for a booster whose number has no button on the panel.
    QVX::stratum::ui::CButtonWidget* button = nullptr;
    QVX::stratum::ui::CImageWidget* fill = nullptr;
    QVX::stratum::ui::CBaseWidget* readyLook = nullptr;
    QVX::stratum::ui::CBaseWidget* chargingLook = nullptr;
    int state = State_Charging;
    int hudIndex = 0;
    bool hovered = false;
    QVX::stratum::ui::CBaseWidget* pairWidget = nullptr;
    QVX::stratum::particles::CEmmiterWidget* burst = nullptr;

    bool IsPassive() const { return cooldown <= 0.0f; }
};
