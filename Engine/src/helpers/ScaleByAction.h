#pragma once
#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Scales a widget by an offset added to the scale it has when the action starts.
class CScaleByAction : public CBaseAction {
public:
    CScaleByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay);
    static CScaleByAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& offset, float delay);

    void Start() override;
    void Finish() override;
    bool IsEnded() override { return IsTweenEnded(); }
    void Update(float seconds) override;

private:
    ui::CBaseWidget* m_widget = nullptr;
    Vector m_begin;
    Vector m_offset;
};

}  // namespace QVX::stratum::helpers
