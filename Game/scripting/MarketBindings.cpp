#include "scripting/MarketBindings.h"

#include "objects/BasePathObject.h"
#include "objects/Market.h"
#include "scripting/ClassBuilder.h"

void RegisterMarketBindings() {
    using QVX::stratum::scripting::CClassBuilder;
    CClassBuilder<CMarket>("CMarket")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CMarket::Create)
        .Method("AddItemToQueue", &CMarket::AddItemToQueue);
}
