#include "managers/EngineWidgetTypes.h"

#include "particles/EmmiterWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace QVX::stratum::managers {

void RegisterEngineWidgetTypes() {
    ui::CWidgetTypeFactory::GetInstance().Register("particle",
                                                   [] { return particles::CEmmiterWidget::Create(); });
}

}  // namespace QVX::stratum::managers
