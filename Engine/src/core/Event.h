#pragma once
#include <cstdint>

#include "core/Vector.h"

namespace QVX::stratum::ui {
class CBaseWidget;
}

namespace QVX {

// The record an event dispatcher delivers.
class CEvent {
public:
    CEvent() = default;
    explicit CEvent(int type_) : type(type_) {}

    // 0 press, 1 release, 5 hover enter, 6 hover leave, 100/101 clicks; 0 also for the wheel.
    int type = 0;
    stratum::ui::CBaseWidget* sender = nullptr;
    Vector position;
    // The mouse button of press and release events.
    int value = 0;
    uint32_t words[2] = {0, 0};
    // The wheel's zoom factor: 1.1 turned away from the user, 0.9 toward.
    float factor = 0.0f;
    Vector mousePosition;
};

}  // namespace QVX
