/*
 * Binds the widget classes to Lua: CBaseWidget with the shared methods, then six classes that name
 * it as their Base. Some creators are the classes' own Create functions, others are local
 * functions that create a widget and initialise it from the script's arguments. Methods that hand
 * an action to a widget go through local wrappers, which first let TakeAction record the widget as
 * holder. A refused action raises a Lua error in the state held by CScriptManager and never
 * reaches the widget.
 */
#include <cstdint>
#include <string>

#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "helpers/VideoWidget.h"
#include "helpers/WindowWidget.h"
#include "particles/EmmiterWidget.h"
#include "scripting/CallbackLUAAction.h"
#include "scripting/ClassBuilder.h"
#include "scripting/EngineBindings.h"
#include "scripting/ScriptManager.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::scripting {

namespace {

using helpers::CCallbackLUAAction;
using ui::CClipWidget;
using ui::CSpriteAnimationWidget;
using ui::CVideoWidget;
using ui::CWindowWidget;
using particles::CEmmiterWidget;
using ui::CBaseWidget;
using ui::CImageWidget;

CSpriteAnimationWidget* LuaNewSpriteAnimation(std::string texture, int32_t count, float interval, int32_t type,
                                              int32_t startFrame) {
    CSpriteAnimationWidget* sprite = CSpriteAnimationWidget::Create();
    // The order changes here: scripts pass texture, count, interval, while InitAnimation wants the
    // interval first and the count after the texture.
    sprite->InitAnimation(interval, texture, count, type, startFrame);
    return sprite;
}

// A script gets a video that has already been through Init, so it need not call Init itself unless
// it wants other settings.
CVideoWidget* LuaNewVideoObject(std::string path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque) {
    CVideoWidget* video = CVideoWidget::Create();
    video->Init(path, playFromStart, loop, destroyAtEnd, opaque);
    return video;
}

CEmmiterWidget* LuaNewEmmiter(std::string path) {
    CEmmiterWidget* emitter = CEmmiterWidget::Create();
    // No result of the load is looked at here.
    emitter->LoadFromFile(path);
    return emitter;
}

// A widget keeps the action and deletes it; one that a queue or another widget holds would be
// deleted twice, so it is refused.
bool TakeAction(lua_State* L, helpers::CBaseAction* action, const void* holder) {
    // Null is accepted and goes on to the widget's setter, so a script can pass nil as the action;
    // there is no holder to record.
    if (!action) return true;
    // Giving an action to its present holder again is allowed, for example for a second frame of
    // the same sprite. An owned action held by one sprite is refused for another, and also for a
    // video.
    if (action->HasOwner() && action->GetHolder() != holder) {
        // luaL_error does not return, so the holder below stays unchanged and the wrapper's setter
        // is not called.
        luaL_error(L, "the action has an owner already");
        return false;
    }
    // Recorded before the widget receives the action. Holders are compared as bare addresses, so a
    // widget should be passed as the same pointer type each time, or the same object could look
    // like a different holder.
    action->SetHolder(holder);
    return true;
}

// Bound functions receive only their C++ arguments, so the wrappers fetch the state for raising
// errors from the script manager.
lua_State* StateOf() { return CScriptManager::GetInstance().GetState(); }

// The frame number goes to the sprite unchecked; only the action is examined here.
void SpriteSetCallback(CSpriteAnimationWidget* sprite, int32_t frame, CCallbackLUAAction* action) {
    if (TakeAction(StateOf(), action, sprite)) sprite->SetCallback(frame, action);
}

// On refusal the video's setter is not reached, so its earlier callback stays in place.
void VideoSetCallback(CVideoWidget* video, CCallbackLUAAction* action) {
    if (TakeAction(StateOf(), action, video)) video->SetCallback(action);
}

// Takes the creator's five arguments in the same order, so a script can initialise an existing
// video again.
void VideoInit(CVideoWidget* video, std::string path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque) {
    video->Init(path, playFromStart, loop, destroyAtEnd, opaque);
}

void ClipSetAnimationType(CClipWidget* clip, int32_t type, CCallbackLUAAction* action) {
    // Scripts can pass only a CCallbackLUAAction, which goes on as its base type. The type number
    // is forwarded as given, after rounding by the argument conversion.
    if (TakeAction(StateOf(), action, clip)) clip->SetAnimationType(type, static_cast<helpers::CBaseAction*>(action));
}

}  // namespace

void RegisterLuaWidgets(lua_State*) {
    // What the widgets share is bound once, here. Where a method returns an object pointer, a null
    // result reaches the script as nil.
    CClassBuilder<CBaseWidget>("CBaseWidget")
        .Tracked()
        .Creator(&CBaseWidget::Create)
        .Method("SetBaseEventListener", &CBaseWidget::SetBaseEventListener)
        .Method("Destroy", &CBaseWidget::Destroy)
        .Method("AddChild", &CBaseWidget::AddChild)
        .Method("RemoveChild", &CBaseWidget::RemoveChild)
        .Method("MoveToParent", &CBaseWidget::MoveToParent)
        .Method("GetParent", &CBaseWidget::GetParent)
        .Method("GetChildByTag", &CBaseWidget::GetChildByTag)
        .Method("GetChildByName", &CBaseWidget::GetChildByName)
        .Method("SetDisabled", &CBaseWidget::SetDisabled)
        .Method("SetVisible", &CBaseWidget::SetVisible)
        .Method("SetCatchTouch", &CBaseWidget::SetCatchTouch)
        .Method("SetCascadeColorChange", &CBaseWidget::SetCascadeColorChange)
        .Method("SetTag", &CBaseWidget::SetTag)
        .Method("GetTag", &CBaseWidget::GetTag)
        .Method("SetLayer", &CBaseWidget::SetLayer)
        .Method("GetLayer", &CBaseWidget::GetLayer)
        .Method("SetColor", &CBaseWidget::SetColor)
        .Method("GetColor", &CBaseWidget::GetColor)
        .Method("SetRotation", &CBaseWidget::SetRotation)
        .Method("GetRotation", &CBaseWidget::GetRotation)
        .Method("SetOpacity", &CBaseWidget::SetOpacity)
        .Method("SetScale", &CBaseWidget::SetScale)
        .Method("SetScaleOne", &CBaseWidget::SetScaleOne)
        .Method("SetScaleF", &CBaseWidget::SetScaleF)
        .Method("SetScaleX", &CBaseWidget::SetScaleX)
        .Method("SetScaleY", &CBaseWidget::SetScaleY)
        .Method("SetPositionX", &CBaseWidget::SetPositionX)
        .Method("SetPositionY", &CBaseWidget::SetPositionY)
        .Method("SetPositionF", &CBaseWidget::SetPositionF)
        .Method("SetPosition", &CBaseWidget::SetPosition)
        .Method("GetPosition", &CBaseWidget::GetPosition)
        .Method("SetNormalBlending", &CBaseWidget::SetNormalBlending)
        .Method("SetAdditiveBlending", &CBaseWidget::SetAdditiveBlending)
        .Method("SetScreenBlending", &CBaseWidget::SetScreenBlending)
        .Method("SetModBlending", &CBaseWidget::SetModBlending);

    // Create is bound directly, with no local set-up step; the texture is given afterwards through
    // SetTexture.
    CClassBuilder<CImageWidget>("CImageWidget")
        .Creator(&CImageWidget::Create)
        .Base<CBaseWidget>()
        .Method("SetTexture", &CImageWidget::SetTexture)
        .Method("SetUseAlphaMask", &CImageWidget::SetUseAlphaMask);

    // SetCallback is bound to the wrapper. Binding the member function itself would skip
    // TakeAction and let two holders delete the same action.
    CClassBuilder<CSpriteAnimationWidget>("CSpriteAnimationWidget")
        .Creator(&LuaNewSpriteAnimation)
        .Base<CBaseWidget>()
        .Method("Play", &CSpriteAnimationWidget::Play)
        .Method("RandomFrame", &CSpriteAnimationWidget::RandomFrame)
        .Method("Stop", &CSpriteAnimationWidget::Stop)
        .Method("SetCallback", &SpriteSetCallback)
        .Method("SetFramesMap", &CSpriteAnimationWidget::SetFramesMap)
        .Method("SetTexture", &CSpriteAnimationWidget::SetTexture);

    // Scripts see the video as a plain widget with its own methods, not as an image.
    CClassBuilder<CVideoWidget>("CVideoObject")
        .Creator(&LuaNewVideoObject)
        .Base<CBaseWidget>()
        .Method("Init", &VideoInit)
        .Method("Play", &CVideoWidget::Play)
        .Method("Stop", &CVideoWidget::Stop)
        .Method("SetCallback", &VideoSetCallback);

    // Needs no wrappers: neither method hands over an action, so both members are bound as they
    // are.
    CClassBuilder<CWindowWidget>("CWindowWidget")
        .Creator(&CWindowWidget::Create)
        .Base<CBaseWidget>()
        .Method("Show", &CWindowWidget::Show)
        .Method("Hide", &CWindowWidget::Hide);

    // The path is given only at creation, as no load method is bound; a script that wants another
    // file creates another emitter. The video differs, since its Init can be called again.
    CClassBuilder<CEmmiterWidget>("CEmmiterWidget")
        .Creator(&LuaNewEmmiter)
        .Base<CBaseWidget>()
        .Method("Play", &CEmmiterWidget::Play)
        .Method("Stop", &CEmmiterWidget::Stop)
        .Method("Shoot", &CEmmiterWidget::Shoot);

    // Loading has a method of its own, unlike the emitter's. SetAnimationType uses the wrapper
    // because it hands over an action.
    CClassBuilder<CClipWidget>("CClipWidget")
        .Creator(&CClipWidget::Create)
        .Base<CBaseWidget>()
        .Method("LoadFromXML", &CClipWidget::LoadFromXML)
        .Method("Play", &CClipWidget::Play)
        .Method("SetAnimationType", &ClipSetAnimationType)
        .Method("Stop", &CClipWidget::Stop);
}

}  // namespace QVX::stratum::scripting
