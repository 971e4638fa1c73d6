#pragma once
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Turns a widget by a number of degrees from its angle when the action starts.
class CRotateByAction : public CBaseAction {
public:
    CRotateByAction(float duration, ui::CBaseWidget* widget, float degrees, int32_t modifier, float delay);

    void Start() override;
    void Finish() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    ui::CBaseWidget* m_widget = nullptr;
    float m_begin = 0.0f;
    float m_degrees = 0.0f;
};

}  // namespace QVX::stratum::helpers
