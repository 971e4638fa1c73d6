/*
 * Registers four widget types by name, each with a function that makes a new widget on demand. The
 * factory is one shared instance, so this must run before a layout using these names is loaded.
 */
#include "managers/EngineWidgetTypes.h"

#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "helpers/VideoWidget.h"
#include "particles/EmmiterWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace QVX::stratum::managers {

void RegisterEngineWidgetTypes() {
    ui::CWidgetTypeFactory& factory = ui::CWidgetTypeFactory::GetInstance();
    factory.Register("clip", [] { return ui::CClipWidget::Create(); });
    factory.Register("sprite_animation", [] { return ui::CSpriteAnimationWidget::Create(); });
    factory.Register("video", [] { return ui::CVideoWidget::Create(); });
    factory.Register("particle", [] { return particles::CEmmiterWidget::Create(); });
}

}  // namespace QVX::stratum::managers
