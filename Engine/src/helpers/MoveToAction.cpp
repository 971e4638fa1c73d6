#include "helpers/MoveToAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CMoveToAction::CMoveToAction(float duration, ui::CBaseWidget* widget, const Vector& end, int32_t modifier, float delay)
    : m_widget(widget), m_end(end) {
    if (!widget) {
        ReportMissingTarget("CMoveToAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

void CMoveToAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        m_widget->SetPosition(m_end);
        return;
    }
    m_begin = m_widget->GetPosition();
    m_change = m_end - m_begin;
}

void CMoveToAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    // The third component is not tweened: it becomes 0.
    const float y = Ease(m_begin.y, m_change.y);
    const float x = Ease(m_begin.x, m_change.x);
    m_widget->SetPosition(Vector(x, y, 0.0f));
}

void CMoveToAction::Finish() {
    if (m_widget) m_widget->SetPosition(m_end);
}

void CMoveToAction::Reset() {
    CBaseAction::Reset();
    m_change = Vector();
}

}  // namespace QVX::stratum::helpers
