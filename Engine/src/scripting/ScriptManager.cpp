/*
 * Creates the Lua state, prepares it and runs snippets in it. Init opens the libraries, installs
 * the binder and then binds the engine, an order the later steps depend on. A snippet goes through
 * Run, which packs its arguments into an SRun and calls RunProtected under lua_pcall; that sets
 * the global `this`, runs the prelude, then loads and calls the text under a second lua_pcall.
 * m_depth counts nested runs: Run renews the instruction budget only at depth 0, and inner runs
 * put the outer `this` back.
 */
#include "scripting/ScriptManager.h"

#include <cstdlib>
#include <cstring>

#include <lua.hpp>

#include "core/Logger.h"
#include "helpers/BaseAction.h"
#include "managers/WidgetRegistry.h"
#include "platform/Console.h"
#include "scripting/CastHelper.h"
#include "scripting/EngineBindings.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::scripting {

namespace {

// Runs as a chunk of its own before the snippet, so it can affect the snippet only through shared
// state such as globals, not through locals.
constexpr const char* kPrelude = "SLB.using(SLB)\n";

// Carries Run's arguments through lua_pcall as one light userdata. It borrows pointers from Run's
// frame, so it must not be kept after the call; null values mean a chunk without arguments.
struct SRun {
    CScriptManager* manager;
    void* object;
    void (*push)(lua_State*, void*);
    const std::string* text;
    int* depth;
    const std::vector<CScriptManager::SValue>* values;
};

// The error unwinds to the nearest protected call, which ends even a loop that calls nothing.
void InstructionHook(lua_State* L, lua_Debug*) { luaL_error(L, "instruction limit reached"); }

// Lua calls this for an error outside any protected call, with no caller left to return to. The
// message can be null when the error object is not text.
int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    platform::ConsolePrint(platform::ConsoleKind::Error,
                           std::string("ERROR: LUA:: unprotected error: ") + (message ? message : "?"));
    std::abort();
}

std::string ErrorText(lua_State* L) {
    const int type = lua_type(L, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        return std::string(text, length);
    }
    // Not a NULL "%s": a table or nil raised as an error is shown by its type.
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// The cast to void* yields the start of the complete object, so the binder gets the same address
// whichever base the pointer came through.
void WidgetDeleted(ui::CBaseWidget* widget) { CBinder::GetInstance().ObjectDestroyed(dynamic_cast<const void*>(widget)); }
void ActionDestroyed(helpers::CBaseAction* action) {
    CBinder::GetInstance().ObjectDestroyed(dynamic_cast<const void*>(action));
}

}  // namespace

CScriptManager& CScriptManager::GetInstance() {
    // Allocated and never deleted, so the Lua state stays available while other static objects are
    // destroyed at exit.
    static CScriptManager* instance = new CScriptManager();
    return *instance;
}

void CScriptManager::Init() { Init(SOptions{}); }

void* CScriptManager::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    auto* manager = static_cast<CScriptManager*>(self);
    // When block is null, Lua passes a type tag in oldSize and not a size, so it must not enter
    // the count.
    const size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        manager->m_allocated -= old;
        return nullptr;
    }
    // Only growth is limited, because Lua relies on shrinking to succeed. With a limit of 1000 and
    // 900 in use, growing a block from 100 to 250 would make 1050 and is refused; the old block
    // stays valid.
    if (newSize > old && manager->m_allocated - old + newSize > manager->m_options.memoryLimit) return nullptr;
    void* grown = std::realloc(block, newSize);
    // A failed realloc leaves the old block in place, so the count changes only on success.
    if (grown) manager->m_allocated = manager->m_allocated - old + newSize;
    return grown;
}

void CScriptManager::Init(const SOptions& options) {
    if (m_state) {
        GetLog().WriteError("the script manager is initialised already");
        return;
    }
    // Stored before the state exists, because Allocate reads the memory limit while lua_newstate
    // is still running.
    m_options = options;
    // 1. The state.
    if (options.memoryLimit > 0) {
        // lua_newstate installs no panic function, whereas luaL_newstate brings its own; hence the
        // separate call on this path.
        m_state = lua_newstate(&CScriptManager::Allocate, this);
        if (m_state) lua_atpanic(m_state, Panic);
    } else {
        m_state = luaL_newstate();
    }
    if (!m_state) {
        GetLog().WriteError("no Lua state: scripts will not run");
        return;
    }
    lua_State* L = m_state;
    // 2. The libraries.
    if (options.systemLibraries) {
        luaL_openlibs(L);
    } else {
        const luaL_Reg libraries[] = {{"_G", luaopen_base},           {LUA_COLIBNAME, luaopen_coroutine},
                                      {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
                                      {LUA_BITLIBNAME, luaopen_bit32}, {LUA_MATHLIBNAME, luaopen_math}};
        for (const luaL_Reg& lib : libraries) {
            // The final 1 also sets the library as a global; the module stays on the stack and is
            // popped.
            luaL_requiref(L, lib.name, lib.func, 1);
            lua_pop(L, 1);
        }
        // Files, binary chunks and patterns that backtrack without counting instructions.
        for (const char* name : {"dofile", "loadfile", "load", "loadstring"}) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
        // String values find their methods in this same table, so clearing a field removes both
        // string.find(s) and s:find().
        lua_getglobal(L, LUA_STRLIBNAME);
        for (const char* name : {"find", "match", "gmatch", "gsub"}) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
        lua_pop(L, 1);
    }
    // 3. The binder; the engine tells it when a widget or an action is deleted.
    CBinder::GetInstance().Install(L);
    // Both hooks are in place before the bindings below let a script create a widget or an action.
    managers::CWidgetRegistry::GetInstance().SetDeletionHook(WidgetDeleted);
    helpers::CBaseAction::SetDestroyHook(ActionDestroyed);
    // 4. and 5. The engine, then the cast helper.
    Protected([this](lua_State* state) {
        // An error in any of these steps is printed and skips the rest of the block; Init itself
        // still returns normally.
        RegisterLuaMathTypes(state);
        RegisterLuaWidgets(state);
        RegisterLuaActions();
        RegisterLuaSound();
        RegisterLuaCastHelper(state);
        // Never deleted: scripts may hold it for the whole run.
        static helpers::CCastHelper* cast = new helpers::CCastHelper();
        // The helper's class has to be bound by now, since pushing an object of an unbound class
        // raises an error.
        PushObject(state, cast);
        lua_setglobal(state, "g_Cast");
        CBinder::GetInstance().Refresh(state);
    });
}

void CScriptManager::RegisterLuaActions() {
    if (m_state) BindActions(m_state);
}

void CScriptManager::RegisterLuaSound() {
    if (m_state) BindSound(m_state);
}

void CScriptManager::RunScript(ui::CBaseWidget* object, const std::string& text) { RunScriptAs(object, text, false); }

void CScriptManager::RunScriptIfAny(ui::CBaseWidget* object, const std::string& text) {
    RunScriptAs(object, text, true);
}

// Setting the hook again restarts Lua's instruction count. With a limit of zero no hook is
// installed.
void CScriptManager::ResetInstructionBudget() {
    if (m_state && m_options.instructionLimit > 0)
        lua_sethook(m_state, InstructionHook, LUA_MASKCOUNT, m_options.instructionLimit);
}

void CScriptManager::RunScriptWithValues(ui::CBaseWidget* object, const std::string& text,
                                         const std::vector<SValue>& values) {
    // The pointer became void* as a CBaseWidget* and has to be cast back to exactly that type, or
    // its address could be wrong.
    Run(object, [](lua_State* L, void* p) { PushObject<ui::CBaseWidget>(L, static_cast<ui::CBaseWidget*>(p)); }, text,
        false, &values);
}

void CScriptManager::Run(void* object, PushFunction push, const std::string& text, bool skipEmpty,
                         const std::vector<SValue>* values) {
    if (skipEmpty && text.empty()) return;
    lua_State* L = m_state;
    if (!L) {
        GetLog().WriteError("a script ran before the script manager was initialised");
        return;
    }
    if (!lua_checkstack(L, 8)) {
        platform::ConsolePrint(platform::ConsoleKind::Error, "ERROR: LUA:: -> stack overflow");
        return;
    }
    // A nested run lives on what its outer run has left, so a script cannot gain instructions by
    // starting further snippets.
    if (m_depth == 0) ResetInstructionBudget();
    const int top = lua_gettop(L);
    SRun run{this, object, push, &text, &m_depth, values};
    lua_pushcfunction(L, &CScriptManager::RunProtected);
    lua_pushlightuserdata(L, &run);
    // Pushing `this` may raise (an unbound class, no memory): it is reported and nothing runs.
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) PrintLuaError();
    // Restores the caller's stack height, whatever the call left behind.
    lua_settop(L, top);
}

int CScriptManager::RunProtected(lua_State* L) {
    auto* run = static_cast<SRun*>(lua_touserdata(L, 1));
    struct SDepth {
        int* depth;
        explicit SDepth(int* d) : depth(d) { ++*depth; }
        ~SDepth() { --*depth; }
    } depth(run->depth);
    // The count has already risen, so an outermost run sees 1 and a run started from inside
    // another sees 2 or more.
    const bool nested = *run->depth > 1;
    if (nested) {
        lua_pushglobaltable(L);
        lua_getfield(L, -1, "this");
        lua_remove(L, -2);
    }
    // Index 2, the saved outer `this`, when nested; otherwise 1, the SRun pointer. Cutting the
    // stack back to it later drops temporaries but keeps the saved value.
    const int outerThis = lua_gettop(L);
    // Classes bound since the last run become visible.
    CBinder::GetInstance().Refresh(L);
    run->push(L, run->object);
    lua_setglobal(L, "this");

    if (luaL_loadbuffer(L, kPrelude, std::strlen(kPrelude), kPrelude) == LUA_OK) lua_pcall(L, 0, 0, 0);
    // Also discards the message of a prelude that failed, so the snippet runs regardless.
    lua_settop(L, outerThis);

    // Up to the first zero byte, named by its own text; source only, never a binary chunk.
    const char* text = run->text->c_str();
    int count = 0;
    const bool loaded = luaL_loadbufferx(L, text, std::strlen(text), text, "t") == LUA_OK;
    if (loaded && run->values) {
        // Pushed above the loaded function, the values become its `...` in order; after a failed
        // load they are left out, so that the error message stays on top.
        count = static_cast<int>(run->values->size());
        if (!lua_checkstack(L, count + 2)) luaL_error(L, "too many values for a script");
        for (const CScriptManager::SValue& value : *run->values) {
            if (value.isNumber) lua_pushnumber(L, value.number);
            else lua_pushlstring(L, value.text.data(), value.text.size());
        }
    }
    // Load and call failures alike leave a single message on top of the stack, which PrintLuaError
    // prints and pops.
    if (!loaded || lua_pcall(L, count, 0, 0) != LUA_OK) run->manager->PrintLuaError();
    lua_settop(L, outerThis);
    // An outermost run leaves its own object in `this` after returning.
    if (nested) {
        lua_pushvalue(L, outerThis);
        lua_setglobal(L, "this");
    }
    return 0;
}

void CScriptManager::PrintLuaError() {
    // Reads the stack of m_state, so the message has to be there and not on a coroutine's stack.
    if (!m_state || lua_gettop(m_state) == 0) return;
    platform::ConsolePrint(platform::ConsoleKind::Error, "ERROR: LUA:: -> " + ErrorText(m_state));
    lua_pop(m_state, 1);
}

// The work is passed by address, which holds because lua_pcall finishes before this returns. False
// also means there was no state or no stack room, and then nothing is printed.
bool CScriptManager::Protected(const std::function<void(lua_State*)>& work) {
    lua_State* L = m_state;
    if (!L || !lua_checkstack(L, 8)) return false;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, [](lua_State* state) -> int {
        auto* w = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(state, 1));
        // Removing the pointer gives the work an empty stack, with its own values starting at
        // index 1.
        lua_remove(state, 1);
        std::string error;
        try {
            (*w)(state);
            return 0;
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Raised after the handler has ended, so the caught exception is released before Lua
        // unwinds. The "%s" keeps percent signs in the message from being read as formats.
        return luaL_error(state, "%s", error.c_str());
    });
    lua_pushlightuserdata(L, const_cast<std::function<void(lua_State*)>*>(&work));
    const bool ok = lua_pcall(L, 1, 0, 0) == LUA_OK;
    if (!ok) PrintLuaError();
    lua_settop(L, top);
    return ok;
}

}  // namespace QVX::stratum::scripting
