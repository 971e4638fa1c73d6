#pragma once
#include "objects/ClipObstacleObject.h"

// Grass over the road: torn out by a worker, each stroke throwing up a burst of blades.
class CGrassObject : public CClipObstacleObject {
public:
    static CGrassObject* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGrassObject() : CClipObstacleObject("obstacle_grass") {}
    // Grass side by side must not sway in step.
    void OnIdleClipStarted() override;
};
