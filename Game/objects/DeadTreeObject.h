#pragma once
#include "objects/ClipObstacleObject.h"

// A dead tree across the road: cut down by a worker.
class CDeadTreeObject : public CClipObstacleObject {
public:
    static CDeadTreeObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CDeadTreeObject() : CClipObstacleObject("obstacle_dead_tree") {}
};
