// A bound game method (inventory:GetItemCount('x') in a loop) against a hand-written
// lua_CFunction doing the same work on the same inventory, and beside them a call that converts
// its object down (AddItemToQueue on a market held as a plain field object).
#include <benchmark/benchmark.h>

#include <string>

#include <lua.hpp>

#include "gameplay/Inventory.h"
#include "objects/BasePathObject.h"
#include "objects/Market.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/ScriptManager.h"

using QVX::stratum::scripting::CScriptManager;

namespace {

constexpr int kCalls = 100000;

lua_State* State() {
    CScriptManager& manager = CScriptManager::GetInstance();
    if (!manager.GetState()) manager.Init();
    CGameLuaHelper::GetInstance();
    return manager.GetState();
}

CInventory& Inventory() {
    static CInventory* inventory = [] {
        auto* made = new CInventory();
        made->AddItem("x", 3);
        return made;
    }();
    return *inventory;
}

int RawGetItemCount(lua_State* L) {
    auto* inventory = *static_cast<CInventory**>(lua_touserdata(L, 1));
    size_t length = 0;
    const char* id = lua_tolstring(L, 2, &length);
    lua_pushinteger(L, inventory->GetItemCount(std::string(id, length)));
    return 1;
}

void RunLoop(benchmark::State& state, lua_State* L, const char* loop) {
    const int object = lua_gettop(L);
    if (luaL_loadstring(L, loop) != LUA_OK) state.SkipWithError("the loop did not load");
    const int chunk = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, chunk);
        lua_pushvalue(L, object);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    lua_settop(L, object);
}

constexpr const char* kCountLoop = "local o = ... for i = 1, 100000 do o:GetItemCount('x') end";

void BM_BoundGetItemCount(benchmark::State& state) {
    lua_State* L = State();
    QVX::stratum::scripting::PushObject(L, &Inventory());
    RunLoop(state, L, kCountLoop);
    lua_pop(L, 1);
}
BENCHMARK(BM_BoundGetItemCount);

void BM_RawGetItemCount(benchmark::State& state) {
    lua_State* L = State();
    *static_cast<CInventory**>(lua_newuserdata(L, sizeof(CInventory*))) = &Inventory();
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, RawGetItemCount);
    lua_setfield(L, -2, "GetItemCount");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    RunLoop(state, L, kCountLoop);
    lua_pop(L, 1);
}
BENCHMARK(BM_RawGetItemCount);

// Each call converts the field object down to the market (whose queue only grows).
void BM_DownConvertedAddItemToQueue(benchmark::State& state) {
    lua_State* L = State();
    static CMarket* market = CMarket::Create();
    QVX::stratum::scripting::PushObject<CBasePathObject>(L, market);
    RunLoop(state, L, "local o = ... for i = 1, 100000 do o:AddItemToQueue(1) end");
    lua_pop(L, 1);
}
BENCHMARK(BM_DownConvertedAddItemToQueue);

}  // namespace

BENCHMARK_MAIN();
