#pragma once
#include "objects/ImageObstacleObject.h"

// A pool of acid: a worker removes it, and it shrinks away while the work lasts, hissing until
// the first stroke.
class CAcidObject : public CImageObstacleObject {
public:
    static constexpr const char* kSound = "game_acid";
    // The shrink lasts this many take times.
    static constexpr float kShrinkTakeTimes = 1.5f;

    static CAcidObject* Create();

    void OnWorkStarted() override;
    void OnHit() override;

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    explicit CAcidObject(const char* key = "obstacle_acid") : CImageObstacleObject(key) {}
};
