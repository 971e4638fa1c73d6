#pragma once
#include <cstdint>
#include <vector>

#include "ui/BaseWidget.h"

class IFieldObject;

namespace QVX::stratum::helpers {
class CActionQueue;
}

// One order. Shared by the order queue, its target and the person who took it: all three read
// it after the queue has let it go.
struct SGameAction {
    IFieldObject* target = nullptr;
    QVX::stratum::ui::CBaseWidget* arrow = nullptr;
    // Set when a person takes the order.
    bool started = false;
    // Road point ids from the performer's start to the target's point, as found when added.
    std::vector<int32_t> route;
    int32_t kind = 0;
    int32_t performer = 0;
    // Fades the arrow in; null once that has ended.
    QVX::stratum::helpers::CActionQueue* markerAnimation = nullptr;
};
