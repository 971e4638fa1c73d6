/*
 * Keeps a Lua value in the registry from construction to destruction, so the collector cannot take
 * it before Start calls it. The caller pushes the value first; the constructor pops it and keeps
 * its integer key, which Start and the destructor use. The state must stay open for the action's
 * whole life.
 */
#include "scripting/CallbackLUAAction.h"

#include <string>

#include <lua.hpp>

#include "platform/Console.h"
#include "scripting/ScriptManager.h"

namespace QVX::stratum::helpers {

CCallbackLUAAction::CCallbackLUAAction() {
    m_state = scripting::CScriptManager::GetInstance().GetState();
    // On an empty stack there is nothing to pop; Start then reads nil for LUA_NOREF and prints the
    // failed call's error.
    if (!m_state || lua_gettop(m_state) == 0) {
        m_reference = LUA_NOREF;
        return;
    }
    m_reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
}

CCallbackLUAAction::~CCallbackLUAAction() {
    if (!m_state || m_reference == LUA_NOREF || m_reference == LUA_REFNIL) return;
    // Protected: giving a reference back may grow the registry, which can fail for memory.
    if (!lua_checkstack(m_state, 2)) return;
    lua_pushcfunction(m_state, [](lua_State* L) -> int {
        luaL_unref(L, LUA_REGISTRYINDEX, static_cast<int>(lua_tointeger(L, 1)));
        return 0;
    });
    lua_pushinteger(m_state, m_reference);
    if (lua_pcall(m_state, 1, 0, 0) != LUA_OK) lua_pop(m_state, 1);
}

void CCallbackLUAAction::Start() {
    CBaseAction::Start();
    if (!m_state || !lua_checkstack(m_state, 2)) return;
    scripting::CScriptManager::GetInstance().ResetInstructionBudget();
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
    if (lua_pcall(m_state, 0, 0, 0) == LUA_OK) return;
    const int type = lua_type(m_state, -1);
    std::string text;
    // Other types must not reach lua_tolstring: it returns null for them, and assign needs a real
    // pointer.
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* message = lua_tolstring(m_state, -1, &length);
        text.assign(message, length);
    } else {
        text = std::string("(error object is a ") + luaL_typename(m_state, -1) + " value)";
    }
    platform::ConsolePrint(platform::ConsoleKind::Error, "ERROR: " + text);
    lua_pop(m_state, 1);
}

}  // namespace QVX::stratum::helpers
