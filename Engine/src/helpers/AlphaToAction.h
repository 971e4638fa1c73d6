#pragma once
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Fades a widget to an opacity (0..255) on the linear curve.
class CAlphaToAction : public CBaseAction {
public:
    CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, float delay);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

protected:
    // The fades of hide and show: a curve of their own, and their own name in messages.
    CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, int32_t modifier, float delay,
                   const char* className);

    ui::CBaseWidget* m_widget = nullptr;

private:
    float m_begin = 0.0f;
    float m_change = 0.0f;
    float m_end = 0.0f;
};

}  // namespace QVX::stratum::helpers
