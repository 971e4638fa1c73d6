#include "helpers/ColorToAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

namespace {

void ToChannels(Color c, float (&rgba)[4]) {
    rgba[0] = static_cast<float>(c.GetR());
    rgba[1] = static_cast<float>(c.GetG());
    rgba[2] = static_cast<float>(c.GetB());
    rgba[3] = static_cast<float>(c.GetA());
}

}  // namespace

CColorToAction::CColorToAction(float duration, ui::CBaseWidget* widget, Color endColor, int32_t modifier, float delay)
    : m_widget(widget) {
    (void)modifier;
    ToChannels(endColor, m_end);
    if (!widget) {
        ReportMissingTarget("CColorToAction");
        return;
    }
    InitTimes(duration, delay);
    InitModifier(Easing_Linear);
}

void CColorToAction::Apply(const float (&rgba)[4]) {
    m_widget->SetColor(Color(ToByte(rgba[3]), ToByte(rgba[0]), ToByte(rgba[1]), ToByte(rgba[2])), true);
}

void CColorToAction::Start() {
    CBaseAction::Start();
    if (!m_widget) return;
    if (m_duration == 0.0f) {
        Apply(m_end);
        return;
    }
    ToChannels(m_widget->GetColor(), m_begin);
    for (int i = 0; i < 4; ++i) m_change[i] = m_end[i] - m_begin[i];
}

void CColorToAction::Update(float seconds) {
    if (!m_widget || !AdvanceElapsed(seconds)) return;
    float now[4];
    for (int i = 0; i < 4; ++i) now[i] = Ease(m_begin[i], m_change[i]);
    Apply(now);
}

void CColorToAction::Finish() {
    if (m_widget) Apply(m_end);
}

void CColorToAction::Reset() {
    CBaseAction::Reset();
    for (float& c : m_change) c = 0.0f;
}

}  // namespace QVX::stratum::helpers
