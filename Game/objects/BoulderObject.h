#pragma once
#include "objects/ClipObstacleObject.h"

// A boulder on the road: broken with picks by a worker.
class CBoulderObject : public CClipObstacleObject {
public:
    static CBoulderObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CBoulderObject() : CClipObstacleObject("obstacle_boulder") {}
};
