#pragma once
#include "objects/ClipObstacleObject.h"

// A rock on the road: broken with picks by a worker.
class CRockObject : public CClipObstacleObject {
public:
    static CRockObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CRockObject() : CClipObstacleObject("obstacle_rock") {}
};
