#pragma once
#include "objects/ImageObstacleObject.h"

// A foot trap: only the master can make it safe.
class CFoottrapObject : public CImageObstacleObject {
public:
    static CFoottrapObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFoottrapObject() : CImageObstacleObject("obstacle_foottrap") {}
};
