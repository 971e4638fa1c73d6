#pragma once
#include "objects/ImageObstacleObject.h"

// A swamp: a worker lays boards over it, which stay.
class CSwampObject : public CImageObstacleObject {
public:
    static CSwampObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSwampObject() : CImageObstacleObject("obstacle_swamp") {}
};
