/*
 * Binds CCastHelper for scripts, which make a helper by a class call and then pass widgets to its
 * casts.
 */
#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "helpers/VideoWidget.h"
#include "particles/EmmiterWidget.h"
#include "scripting/CastHelper.h"
#include "scripting/ClassBuilder.h"
#include "scripting/EngineBindings.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::scripting {

void RegisterLuaCastHelper(lua_State*) {
    using helpers::CCastHelper;
    // The empty Constructor also sets a collect rule that returns true, and its class call ignores
    // extra arguments.
    CClassBuilder<CCastHelper>("CCastHelper")
        .Constructor<>()
        .Method("ToVideo", &CCastHelper::ToVideo)
        .Method("ToClip", &CCastHelper::ToClip)
        .Method("ToSpriteAnimation", &CCastHelper::ToSpriteAnimation)
        .Method("ToImage", &CCastHelper::ToImage)
        .Method("ToEmmiter", &CCastHelper::ToEmmiter);
}

}  // namespace QVX::stratum::scripting
