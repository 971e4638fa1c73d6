#include "helpers/ScaleToAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CScaleToAction::CScaleToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay)
    : m_widget(widget), m_end(end) {
    if (!widget) {
        ReportMissingTarget("CScaleToAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

CScaleToAction* CScaleToAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, const Vector& end,
                                       float delay) {
    return new CScaleToAction(duration, widget, end, modifier, delay);
}

void CScaleToAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        m_widget->SetScale(m_end);
        return;
    }
    m_begin = m_widget->GetScale();
    m_change = m_end - m_begin;
}

void CScaleToAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    // The third component is not tweened: it becomes 0.
    const float y = Ease(m_begin.y, m_change.y);
    const float x = Ease(m_begin.x, m_change.x);
    m_widget->SetScale(Vector(x, y, 0.0f));
}

void CScaleToAction::Finish() {
    if (m_widget) m_widget->SetScale(m_end);
}

void CScaleToAction::Reset() {
    CBaseAction::Reset();
    m_change = Vector();
}

}  // namespace QVX::stratum::helpers
