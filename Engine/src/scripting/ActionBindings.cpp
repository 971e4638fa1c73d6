/*
 * Lets Lua scripts build the engine's timed actions and the queue that takes them. BindActions
 * registers the classes through CClassBuilder and sets a few global numbers. A script's
 * constructor call then lands in a LuaNew function, which reorders the short script argument list
 * and supplies the values the C++ constructor wants besides. The rule registered for CBaseAction
 * decides, when Lua collects an instance, whether the action behind it may be deleted.
 */
#include <cstdint>

#include <lua.hpp>

#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/BaseAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/MoveToParticleAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "particles/EmmiterWidget.h"
#include "scripting/CallbackLUAAction.h"
#include "scripting/ClassBuilder.h"
#include "scripting/EngineBindings.h"

namespace QVX::stratum::scripting {

namespace {

using namespace helpers;
using ui::CBaseWidget;

// The rules for negative delays make -1 wait for the whole duration.
constexpr float kWholeDuration = -1.0f;

CBaseAction* LuaNewBaseAction() { return new CBaseAction(); }
// Scripts name the widget first, while this constructor takes it after the opacity. The delay is
// fixed here and cannot be set from Lua.
CAlphaToAction* LuaNewAlphaToAction(CBaseWidget* w, float duration, float opacity) {
    return new CAlphaToAction(duration, opacity, w, kWholeDuration);
}
// Takes an emitter where the other movers take a widget, so a plain widget does not fit the first
// argument.
CMoveToParticleAction* LuaNewMoveToParticleAction(particles::CEmmiterWidget* e, float duration, Vector end) {
    return new CMoveToParticleAction(duration, e, end, 0, kWholeDuration);
}
CMoveToAction* LuaNewMoveToAction(CBaseWidget* w, float duration, Vector end) {
    return new CMoveToAction(duration, w, end, 0, kWholeDuration);
}
// The script chooses the delay here, unlike in LuaNewMoveToAction: arguments (w, 2, offset, 0.5)
// become CMoveByAction(2, w, offset, 0, 0.5).
CMoveByAction* LuaNewMoveByAction(CBaseWidget* w, float duration, Vector offset, float delay) {
    return new CMoveByAction(duration, w, offset, 0, delay);
}
// Goes through the factory, whose order differs from the constructors above: widget first, and the
// end point before the control point.
CMoveToBezierAction* LuaNewMoveToBezierAction(CBaseWidget* w, float duration, Vector end, Vector control) {
    return CMoveToBezierAction::Create(w, 0, duration, end, control, kWholeDuration);
}
CSleepAction* LuaNewSleepAction(float seconds) { return CSleepAction::Create(seconds); }
CHideAction* LuaNewHideAction(CBaseWidget* w, float duration, float delay) {
    return new CHideAction(duration, w, 0, delay);
}
CShowAction* LuaNewShowAction(CBaseWidget* w, float duration, float delay) {
    return new CShowAction(duration, w, 0, delay);
}
CScaleToAction* LuaNewScaleToAction(CBaseWidget* w, float duration, Vector end) {
    return new CScaleToAction(duration, w, end, 0, kWholeDuration);
}
CScaleByAction* LuaNewScaleByAction(CBaseWidget* w, float duration, Vector offset) {
    return new CScaleByAction(duration, w, offset, 0, kWholeDuration);
}
// The declared integer is read and ignored; the action takes the function on top of the stack.
CCallbackLUAAction* LuaNewCallbackAction(int32_t) { return new CCallbackLUAAction(); }

// A queue or a widget that took the action deletes it; one nobody took goes with its instance.
bool ActionCollectable(void* action) { return !static_cast<CBaseAction*>(action)->HasOwner(); }

void SetNumber(lua_State* L, const char* name, lua_Number value) {
    lua_pushnumber(L, value);
    lua_setglobal(L, name);
}

// Registers an action that adds no methods of its own: scripts can construct it and otherwise use
// what CBaseAction offers.
template <class T, class F>
void TimedAction(const char* name, F creator) {
    CClassBuilder<T>(name).Creator(creator).template Base<CBaseAction>();
}

}  // namespace

void BindActions(lua_State* L) {
    // The collection rule is given once, on the base. CBinder::Collect walks up from an instance's
    // class to the nearest rule, so the derived actions below share this one.
    CClassBuilder<CBaseAction>("CBaseAction").Tracked().Collectable(&ActionCollectable).Creator(&LuaNewBaseAction);

    SetNumber(L, "RepeatType_Unlimited", RepeatType_Unlimited);
    // These are literals, unlike the value above, so a change of numbering elsewhere does not
    // reach the scripts by itself.
    SetNumber(L, "AnimationType_ForwardOnce", 0);
    SetNumber(L, "AnimationType_BackwardOnce", 1);
    SetNumber(L, "AnimationType_ForwardLoop", 2);
    SetNumber(L, "AnimationType_BackwardLoop", 3);
    SetNumber(L, "AnimationType_PingPong", 4);

    // A queue is itself a widget to Lua, so widget methods can be called on it and it can be
    // passed where a CBaseWidget is wanted.
    CClassBuilder<CActionQueue>("CActionQueue")
        .Creator(&CActionQueue::Create)
        .Base<CBaseWidget>()
        .Method("AddAction", &CActionQueue::AddAction)
        .Method("Stop", &CActionQueue::Stop)
        .Method("SkipAction", &CActionQueue::SkipAction)
        .Method("Pause", &CActionQueue::Pause)
        .Method("SetRepeatType", &CActionQueue::SetRepeatType);

    TimedAction<CAlphaToAction>("CAlphaToAction", &LuaNewAlphaToAction);
    TimedAction<CMoveToParticleAction>("CMoveToParticleAction", &LuaNewMoveToParticleAction);
    TimedAction<CMoveToAction>("CMoveToAction", &LuaNewMoveToAction);
    TimedAction<CMoveByAction>("CMoveByAction", &LuaNewMoveByAction);
    TimedAction<CMoveToBezierAction>("CMoveToBezierAction", &LuaNewMoveToBezierAction);
    TimedAction<CSleepAction>("CSleepAction", &LuaNewSleepAction);
    TimedAction<CHideAction>("CHideAction", &LuaNewHideAction);
    TimedAction<CShowAction>("CShowAction", &LuaNewShowAction);
    TimedAction<CScaleToAction>("CScaleToAction", &LuaNewScaleToAction);
    TimedAction<CScaleByAction>("CScaleByAction", &LuaNewScaleByAction);

    // The Lua name differs from the C++ one: scripts see CCallbackAction. Its own IsEnded and
    // Start win over members of the same name in the base, because the binder adds a class's own
    // members first.
    CClassBuilder<CCallbackLUAAction>("CCallbackAction")
        .Creator(&LuaNewCallbackAction)
        .Method("IsEnded", &CCallbackLUAAction::IsEnded)
        .Method("Start", &CCallbackLUAAction::Start)
        .Base<CBaseAction>();
}

}  // namespace QVX::stratum::scripting
