#pragma once
#include "objects/ClipObstacleObject.h"

// A gold-veined boulder: broken with picks by a worker.
class CBoulderGoldObject : public CClipObstacleObject {
public:
    static CBoulderGoldObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CBoulderGoldObject() : CClipObstacleObject("obstacle_boulder_gold") {}
};
