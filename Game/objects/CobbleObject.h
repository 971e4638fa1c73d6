#pragma once
#include "objects/ClipObstacleObject.h"

// Cobbles over the road: broken with picks by a worker.
class CCobbleObject : public CClipObstacleObject {
public:
    static CCobbleObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CCobbleObject() : CClipObstacleObject("obstacle_cobble") {}
};
