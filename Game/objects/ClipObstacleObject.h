#pragma once
#include "objects/ObstacleObject.h"

namespace QVX::stratum::ui {
class CClipWidget;
}

// An obstacle drawn by two clips of one file: "Idle" until the work starts, then "Carry" once
// through.
class CClipObstacleObject : public CObstacleObject {
public:
    void LoadVisuals(const pugi::xml_node& node) override;
    void OnWorkStarted() override;
    // While Carry shows in a level it keeps pace with the work.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    QVX::stratum::ui::CClipWidget* GetIdleClip() const;
    QVX::stratum::ui::CClipWidget* GetCarryClip() const;
    // The work-speed factor; the timed ones first stretch the clip over the take time.
    float CarryRate() const;

protected:
    explicit CClipObstacleObject(const char* key) : CObstacleObject(key) {}
    // Called once the Idle clip plays; grass starts it at a random point.
    virtual void OnIdleClipStarted() {}
};
