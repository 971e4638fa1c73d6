#pragma once
#include "objects/ImageObstacleObject.h"

// Quicksand: a worker lays planks over it, which stay.
class CQuicksandObject : public CImageObstacleObject {
public:
    static CQuicksandObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CQuicksandObject() : CImageObstacleObject("obstacle_sand") {}
};
