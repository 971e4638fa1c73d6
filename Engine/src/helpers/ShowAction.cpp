#include "helpers/ShowAction.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

CShowAction::CShowAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay)
    : CAlphaToAction(duration, 255.0f, widget, modifier, delay, "CShowAction") {}

CShowAction* CShowAction::Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay) {
    return new CShowAction(duration, widget, modifier, delay);
}

void CShowAction::Start() {
    CAlphaToAction::Start();
    if (m_property.target) m_property.target->SetVisible(true);
}

void CShowAction::Finish() {
    // The end state of a show is a visible widget, also when the show never started.
    CAlphaToAction::Finish();
    if (m_property.target) m_property.target->SetVisible(true);
}

}  // namespace QVX::stratum::helpers
