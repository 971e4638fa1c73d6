#pragma once
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Drives a float variable to a value; the variable must outlive the action.
class CFloatToAction : public CBaseAction {
public:
    CFloatToAction(float duration, float* variable, float end, int32_t modifier, float delay);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    float* m_variable = nullptr;
    float m_begin = 0.0f;
    float m_change = 0.0f;
    float m_end = 0.0f;
};

}  // namespace QVX::stratum::helpers
