#pragma once
#include "objects/ClipObstacleObject.h"

// A heap of rubble: broken with picks by a worker.
class CBreakdownObject : public CClipObstacleObject {
public:
    static CBreakdownObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CBreakdownObject() : CClipObstacleObject("obstacle_breakdown") {}
};
