#pragma once
#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Moves a widget to a position.
class CMoveToAction : public CBaseAction {
public:
    CMoveToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    ui::CBaseWidget* m_widget = nullptr;
    Vector m_begin;
    Vector m_change;
    Vector m_end;
};

}  // namespace QVX::stratum::helpers
