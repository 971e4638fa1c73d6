#include "helpers/FloatToAction.h"

namespace QVX::stratum::helpers {

CFloatToAction::CFloatToAction(float duration, float* variable, float end, int32_t modifier, float delay)
    : m_variable(variable), m_end(end) {
    if (!variable) {
        ReportMissingTarget("CFloatToAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

void CFloatToAction::Start() {
    CBaseAction::Start();
    if (!m_variable) return;
    if (m_duration == 0.0f) {
        *m_variable = m_end;
        return;
    }
    m_begin = *m_variable;
    m_change = m_end - m_begin;
}

void CFloatToAction::Update(float seconds) {
    if (!m_variable || !AdvanceElapsed(seconds)) return;
    *m_variable = Ease(m_begin, m_change);
}

void CFloatToAction::Finish() {
    if (m_variable) *m_variable = m_end;
}

void CFloatToAction::Reset() {
    CBaseAction::Reset();
    m_change = 0.0f;
}

}  // namespace QVX::stratum::helpers
