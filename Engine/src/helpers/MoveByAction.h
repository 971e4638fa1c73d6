#pragma once
#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Moves a widget by an offset from where it is when the action starts.
class CMoveByAction : public CBaseAction {
public:
    CMoveByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay);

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
