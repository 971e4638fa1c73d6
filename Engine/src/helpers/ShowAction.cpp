#include "helpers/ShowAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

namespace {
constexpr float kEnd = 255.0f;
}

CShowAction::CShowAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay) : m_widget(widget) {
    if (!widget) {
        ReportMissingTarget("CShowAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(modifier);
}

CShowAction* CShowAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay) {
    return new CShowAction(duration, widget, modifier, delay);
}

void CShowAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        ApplyOpacity(m_widget, kEnd);
        m_widget->SetVisible(true);
        return;
    }
    m_widget->SetVisible(true);
    m_begin = static_cast<float>(m_widget->GetOwnColor().GetA());
    m_change = kEnd - m_begin;
}

void CShowAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    ApplyOpacity(m_widget, Ease(m_begin, m_change));
}

void CShowAction::Finish() {
    if (!m_widget) return;
    // The end state of a show is a visible widget, also when the show never started.
    ApplyOpacity(m_widget, kEnd);
    m_widget->SetVisible(true);
}

void CShowAction::Reset() {
    CBaseAction::Reset();
    m_change = 0.0f;
}

}  // namespace QVX::stratum::helpers
