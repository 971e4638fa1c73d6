#include "helpers/MoveByAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CMoveByAction::CMoveByAction(float duration, ui::CBaseWidget* widget, const Vector& offset, int32_t modifier, float delay)
    : m_widget(widget), m_offset(offset) {
    if (!widget) {
        ReportMissingTarget("CMoveByAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

void CMoveByAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    // Taken in both branches, so Finish after a zero-length start does not add the offset twice.
    m_begin = m_widget->GetPosition();
    if (m_duration == 0.0f) m_widget->SetPosition(m_begin + m_offset);
}

void CMoveByAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    // The third component is not tweened: it becomes 0.
    const float y = Ease(m_begin.y, m_offset.y);
    const float x = Ease(m_begin.x, m_offset.x);
    m_widget->SetPosition(Vector(x, y, 0.0f));
}

void CMoveByAction::Finish() {
    if (!m_widget) return;
    // Never started: the offset is taken from where the widget is now.
    if (!m_started) m_begin = m_widget->GetPosition();
    m_widget->SetPosition(m_begin + m_offset);
}

}  // namespace QVX::stratum::helpers
