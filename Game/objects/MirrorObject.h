#pragma once
#include "objects/ImageObstacleObject.h"

// A mirror on the road: a worker covers it, and a moment later it goes.
class CMirrorObject : public CImageObstacleObject {
public:
    static CMirrorObject* Create();

    // The cover fades in, a pause, then the mirror fades away.
    void OnWorkDone() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMirrorObject() : CImageObstacleObject("obstacle_mirror") {}
};
