#pragma once
#include "objects/ImageObstacleObject.h"

// A pit in the road: filled by a worker, it fades and stays.
class CPitObject : public CImageObstacleObject {
public:
    static CPitObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CPitObject() : CImageObstacleObject("obstacle_pit") {}
};
