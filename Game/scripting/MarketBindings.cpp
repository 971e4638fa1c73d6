/*
 * Adds ToMarket to the script class CGameLuaHelper through a free function that takes the helper
 * first, so the helper's own class needs no such member.
 */
#include "scripting/MarketBindings.h"

#include "objects/BasePathObject.h"
#include "objects/Market.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;

// Nil for anything that is not a market.
CMarket* ToMarket(CGameLuaHelper* helper, CBasePathObject* object) {
    (void)helper;
    return dynamic_cast<CMarket*>(object);
}

}  // namespace

void RegisterMarketBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper").Method("ToMarket", &ToMarket);
}
