#pragma once
#include "objects/ClipObstacleObject.h"

// A snag across the road: cut away by a worker.
class CSnagObject : public CClipObstacleObject {
public:
    static CSnagObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSnagObject() : CClipObstacleObject("obstacle_snag") {}
};
