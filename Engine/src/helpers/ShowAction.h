#pragma once
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Makes a widget visible at once and brings its opacity to 255.
class CShowAction : public CBaseAction {
public:
    CShowAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay);
    static CShowAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    ui::CBaseWidget* m_widget = nullptr;
    float m_begin = 0.0f;
    float m_change = 0.0f;
};

}  // namespace QVX::stratum::helpers
