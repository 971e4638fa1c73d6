// A bound game method (g_Inventory:GetItemCount in a loop) against a hand-written lua_CFunction
// doing the same work on the same inventory, and beside them a call that converts down: the
// market's AddItemToQueue on a market the script holds as a CBasePathObject.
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
        made->AddItem("wood", 3);
        return made;
    }();
    return *inventory;
}

int RawGetItemCount(lua_State* L) {
    auto* inventory = *static_cast<CInventory**>(lua_touserdata(L, 1));
    size_t length = 0;
    const char* id = lua_tolstring(L, 2, &length);
    lua_pushnumber(L, inventory->GetItemCount(std::string(id, length)));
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
    lua_settop(L, object - 1);
}

constexpr const char* kCountLoop = "local inv = ... local n = 0 for i = 1, 100000 do n = n + inv:GetItemCount('wood') end";

void BM_BoundGetItemCount(benchmark::State& state) {
    lua_State* L = State();
    QVX::stratum::scripting::PushObject(L, &Inventory());
    RunLoop(state, L, kCountLoop);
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
}
BENCHMARK(BM_RawGetItemCount);

// The binder finds the market's own class behind the presented one and converts down,
// checked against the real class, on every call.
void BM_DownConvertedAddItemToQueue(benchmark::State& state) {
    lua_State* L = State();
    static CMarket* market = CMarket::Create();
    QVX::stratum::scripting::PushObject<CBasePathObject>(L, market);
    RunLoop(state, L, "local m = ... for i = 1, 100000 do m:AddItemToQueue(1) end");
}
// A bounded number of rounds: each call grows the market's queue.
BENCHMARK(BM_DownConvertedAddItemToQueue)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
