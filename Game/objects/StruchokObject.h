#pragma once
#include "objects/ImageObstacleObject.h"

// A stalk only the hero can shift.
class CStruchokObject : public CImageObstacleObject {
public:
    static CStruchokObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CStruchokObject() : CImageObstacleObject("obstacle_struchok") {}
};
