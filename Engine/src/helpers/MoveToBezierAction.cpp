#include "helpers/MoveToBezierAction.h"

#include "core/Geometry.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CMoveToBezierAction::CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const Vector& end,
                                         const Vector& control, int32_t modifier, float delay)
    : m_widget(widget), m_end(end), m_control(control) {
    if (!widget) {
        ReportMissingTarget("CMoveToBezierAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

CMoveToBezierAction* CMoveToBezierAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration,
                                                 const Vector& end, const Vector& control, float delay) {
    return new CMoveToBezierAction(duration, widget, end, control, modifier, delay);
}

void CMoveToBezierAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        m_widget->SetPosition(m_end);
        return;
    }
    m_begin = m_widget->GetPosition();
}

void CMoveToBezierAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    // The curve shapes the progress along the path, not each coordinate.
    Vector point = GetBezierPoint(m_begin, m_control, m_end, Ease(0.0f, 1.0f));
    point.z = 0.0f;
    m_widget->SetPosition(point);
}

void CMoveToBezierAction::Finish() {
    if (m_widget) m_widget->SetPosition(m_end);
}

}  // namespace QVX::stratum::helpers
