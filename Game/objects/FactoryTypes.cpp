/*
 * Ties the building type names to their creators. RegisterFactoryTypes has to run before the field
 * factory is asked for one of these names.
 */
#include "objects/FactoryTypes.h"

#include "gameplay/PathObjectFactory.h"
#include "objects/FoodFactory.h"
#include "objects/GoldFactory.h"
#include "objects/IronFactory.h"
#include "objects/Market.h"
#include "objects/StoneFactory.h"
#include "objects/WoodFactory.h"

namespace {

template <class T>
void Add(CPathObjectFactory& factory, const char* name) {
    // Each T::Create returns its own type; the cast gives all the creators one signature. The
    // lambda captures nothing, so it can be kept beyond this call.
    factory.Register(name, [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(T::Create()); });
}

}  // namespace

void RegisterFactoryTypes() {
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    Add<CFoodFactory>(factory, "building_food");
    Add<CWoodFactory>(factory, "building_wood");
    Add<CStoneFactory>(factory, "building_stone");
    Add<CIronFactory>(factory, "building_iron");
    Add<CGoldFactory>(factory, "building_gold");
    Add<CMarket>(factory, "building_market");
}
