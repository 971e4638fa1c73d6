#pragma once
#include "objects/ImageObstacleObject.h"

// Smoking garlic on the road: torn out by a worker.
class CGarlicObject : public CImageObstacleObject {
public:
    static CGarlicObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGarlicObject() : CImageObstacleObject("obstacle_garlic") {}
};
