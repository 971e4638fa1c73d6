#pragma once
#include "objects/ImageObstacleObject.h"

// A prickly bush: cleared by a worker, it fades and stays.
class CPrickleObject : public CImageObstacleObject {
public:
    static CPrickleObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CPrickleObject() : CImageObstacleObject("obstacle_prickle") {}
};
