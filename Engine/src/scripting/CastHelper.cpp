/*
 * Narrows a base widget pointer to a more specific widget class with dynamic_cast, which needs the
 * full class definitions included below. A null widget gives null, and an object of a class
 * derived from the target passes too. The result points into the same object, so ownership stays
 * put.
 */
#include "scripting/CastHelper.h"

#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "helpers/VideoWidget.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::helpers {

ui::CVideoWidget* CCastHelper::ToVideo(ui::CBaseWidget* widget) { return dynamic_cast<ui::CVideoWidget*>(widget); }

ui::CClipWidget* CCastHelper::ToClip(ui::CBaseWidget* widget) { return dynamic_cast<ui::CClipWidget*>(widget); }

ui::CSpriteAnimationWidget* CCastHelper::ToSpriteAnimation(ui::CBaseWidget* widget) {
    return dynamic_cast<ui::CSpriteAnimationWidget*>(widget);
}

ui::CImageWidget* CCastHelper::ToImage(ui::CBaseWidget* widget) { return dynamic_cast<ui::CImageWidget*>(widget); }

particles::CEmmiterWidget* CCastHelper::ToEmmiter(ui::CBaseWidget* widget) {
    return dynamic_cast<particles::CEmmiterWidget*>(widget);
}

}  // namespace QVX::stratum::helpers
