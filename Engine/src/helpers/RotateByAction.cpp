#include "helpers/RotateByAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CRotateByAction::CRotateByAction(float duration, ui::CBaseWidget* widget, float degrees, int32_t modifier, float delay)
    : m_widget(widget), m_degrees(degrees) {
    if (!widget) {
        ReportMissingTarget("CRotateByAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

void CRotateByAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    m_begin = m_widget->GetRotation();
    if (m_duration == 0.0f) m_widget->SetRotation(m_begin + m_degrees);
}

void CRotateByAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    m_widget->SetRotation(Ease(m_begin, m_degrees));
}

void CRotateByAction::Finish() {
    if (!m_widget) return;
    if (!m_started) m_begin = m_widget->GetRotation();
    m_widget->SetRotation(m_begin + m_degrees);
}

}  // namespace QVX::stratum::helpers
