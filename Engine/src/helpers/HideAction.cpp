#include "helpers/HideAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

namespace {
constexpr float kEnd = 0.0f;
}

CHideAction::CHideAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay) : m_widget(widget) {
    if (!widget) {
        ReportMissingTarget("CHideAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

CHideAction* CHideAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay) {
    return new CHideAction(duration, widget, modifier, delay);
}

void CHideAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        ApplyOpacity(m_widget, kEnd);
        return;
    }
    m_begin = static_cast<float>(m_widget->GetOwnColor().GetA());
    m_change = kEnd - m_begin;
}

void CHideAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    ApplyOpacity(m_widget, Ease(m_begin, m_change));
}

void CHideAction::Finish() {
    if (m_widget) ApplyOpacity(m_widget, kEnd);
}

void CHideAction::Reset() {
    CBaseAction::Reset();
    m_change = 0.0f;
}

}  // namespace QVX::stratum::helpers
