#pragma once
#include <cstdint>

namespace QVX::stratum::particles {
class CEmmiterWidget;
}
namespace QVX::stratum::ui {
class CBaseWidget;
class CButtonWidget;
class CImageWidget;
}  // namespace QVX::stratum::ui

// One of the bonus bar's three slots and the panel widgets it drives; any widget may be missing.
struct SBonusSlot {
    enum EState : int32_t { State_Off = 0, State_Charging = 1, State_Ready = 2, State_Active = 3 };

    int32_t state = State_Off;
    int32_t index = 0;
    // Seconds the effect has run.
    float timer = 0.0f;
    float work = 0.0f;
    float percent = 0.0f;
    float radius = 0.0f;
    float effect = 0.0f;
    QVX::stratum::ui::CButtonWidget* button = nullptr;
    QVX::stratum::ui::CImageWidget* fill = nullptr;
    QVX::stratum::ui::CBaseWidget* readyLook = nullptr;
    QVX::stratum::ui::CBaseWidget* chargingLook = nullptr;
    QVX::stratum::particles::CEmmiterWidget* burst = nullptr;
    QVX::stratum::ui::CBaseWidget* hoverArea = nullptr;

    bool IsActive() const { return state == State_Active; }
};
