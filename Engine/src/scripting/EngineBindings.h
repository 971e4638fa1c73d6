#pragma once

struct lua_State;

namespace QVX::stratum::scripting {

// The engine as scripts see it, bound in this order by the script manager's Init.
// Vector, FloatColor, Color.
void RegisterLuaMathTypes(lua_State* L);
// CBaseWidget and the widget classes.
void RegisterLuaWidgets(lua_State* L);
// CBaseAction, the numeric constants, CActionQueue, the timed actions and CCallbackAction.
void BindActions(lua_State* L);
// CSoundManager, then g_SoundManager.
void BindSound(lua_State* L);
// CCastHelper; the script manager sets g_Cast.
void RegisterLuaCastHelper(lua_State* L);

}  // namespace QVX::stratum::scripting
