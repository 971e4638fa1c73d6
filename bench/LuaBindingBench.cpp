// A bound method call from Lua (w:SetTag(i) in a loop) against a hand-written lua_CFunction
// doing the same work on the same widget.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "scripting/ScriptManager.h"
#include "ui/BaseWidget.h"

using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

namespace {

// The chunk takes the object as its vararg. The 100000 is repeated in RunLoop's item count, so the
// two must change together.
constexpr const char* kLoop = "local w = ... for i = 1, 100000 do w:SetTag(i) end";

lua_State* State() {
    CScriptManager& manager = CScriptManager::GetInstance();
    if (!manager.GetState()) manager.Init();
    return manager.GetState();
}

// Made at the first call and kept, so both benchmarks set the tag of the same widget.
CBaseWidget* Widget() {
    static CBaseWidget* widget = CBaseWidget::Create();
    return widget;
}

int RawSetTag(lua_State* L) {
    // The userdata holds a pointer to the widget, not the widget itself, hence the second
    // dereference.
    auto* w = *static_cast<CBaseWidget**>(lua_touserdata(L, 1));
    w->SetTag(static_cast<int32_t>(lua_tonumber(L, 2)));
    return 0;
}

void RunLoop(benchmark::State& state, lua_State* L, int object) {
    lua_pushvalue(L, object);
    const int index = lua_gettop(L);
    if (luaL_loadstring(L, kLoop) != LUA_OK) state.SkipWithError("the loop did not load");
    const int chunk = lua_gettop(L);
    for (auto _ : state) {
        // lua_pcall pops the function and its argument, so both are pushed afresh from their kept
        // slots.
        lua_pushvalue(L, chunk);
        lua_pushvalue(L, index);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    // Drops the object's copy, the chunk and any error message: with the object at 1, the copy is
    // at 2 and the top returns to 1.
    lua_settop(L, index - 1);
}

void BM_BoundSetTag(benchmark::State& state) {
    lua_State* L = State();
    QVX::stratum::scripting::PushObject(L, Widget());
    RunLoop(state, L, lua_gettop(L));
    lua_pop(L, 1);
}
BENCHMARK(BM_BoundSetTag);

void BM_RawSetTag(benchmark::State& state) {
    lua_State* L = State();
    *static_cast<CBaseWidget**>(lua_newuserdata(L, sizeof(CBaseWidget*))) = Widget();
    // The outer table becomes the metatable and the inner one its __index, where w:SetTag finds
    // the C function.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, RawSetTag);
    lua_setfield(L, -2, "SetTag");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    RunLoop(state, L, lua_gettop(L));
    lua_pop(L, 1);
}
BENCHMARK(BM_RawSetTag);

}  // namespace

BENCHMARK_MAIN();
