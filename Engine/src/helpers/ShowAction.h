#pragma once
#include "helpers/AlphaToAction.h"

namespace QVX::stratum::helpers {

// Makes a widget visible at once and brings its opacity to 255.
class CShowAction : public CAlphaToAction {
public:
    CShowAction(float duration, ui::CBaseWidget* widget, int32_t modifier, float delay);
    static CShowAction* Create(ui::CBaseWidget* widget, int32_t modifier, float duration, float delay);

    void Start() override;
    void Finish() override;
};

}  // namespace QVX::stratum::helpers
