#include "helpers/AlphaToAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CAlphaToAction::CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, float delay)
    : CAlphaToAction(duration, endOpacity, widget, Easing_Linear, delay, "CAlphaToAction") {}

CAlphaToAction::CAlphaToAction(float duration, float endOpacity, ui::CBaseWidget* widget, int32_t modifier,
                               float delay, const char* className)
    : m_widget(widget), m_end(endOpacity) {
    if (!widget) {
        ReportMissingTarget(className);
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

void CAlphaToAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        ApplyOpacity(m_widget, m_end);
        return;
    }
    m_begin = static_cast<float>(m_widget->GetOwnColor().GetA());
    m_change = m_end - m_begin;
}

void CAlphaToAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    ApplyOpacity(m_widget, Ease(m_begin, m_change));
}

void CAlphaToAction::Finish() {
    if (m_widget) ApplyOpacity(m_widget, m_end);
}

void CAlphaToAction::Reset() {
    CBaseAction::Reset();
    m_change = 0.0f;
}

}  // namespace QVX::stratum::helpers
