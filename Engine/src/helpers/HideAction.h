#pragma once
#include "helpers/AlphaToAction.h"

namespace QVX::stratum::helpers {

// Brings a widget's opacity to 0; it never hides the widget itself.
class CHideAction : public CAlphaToAction {
public:
    CHideAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay);
    static CHideAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay);
};

}  // namespace QVX::stratum::helpers
