/*
 * Fills the factories that turn a type name into a new object. Plain classes are added here one by
 * one under their names, while obstacles, factories, the funicular and home buildings come in
 * through their own register functions. The posts of guards and mummies go to the widget factory
 * instead of the field object factory.
 */
#include "objects/ObjectTypes.h"

#include "gameplay/PathObjectFactory.h"
#include "gameplay/PostPerson.h"
#include "objects/BerryObject.h"
#include "objects/BoxObject.h"
#include "objects/DrugPlantsObject.h"
#include "objects/FactoryTypes.h"
#include "objects/FeatherObject.h"
#include "objects/FoodObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/FunicularBuilding.h"
#include "objects/GuardPathObject.h"
#include "objects/GoldObject.h"
#include "objects/HomeBuildingTypes.h"
#include "objects/IfritPathObject.h"
#include "objects/IronObject.h"
#include "objects/LightningObject.h"
#include "objects/LuxCollectionObject.h"
#include "objects/LuxStickerObject.h"
#include "objects/MummyPathObject.h"
#include "objects/MushroomObject.h"
#include "objects/ObstacleRow.h"
#include "objects/SandObject.h"
#include "objects/ScarecrowSuit.h"
#include "objects/ScriptedObject.h"
#include "objects/SpringObject.h"
#include "objects/StoneObject.h"
#include "objects/WoodObject.h"
#include "objects/decor/DecorFactory.h"
#include "ui/WidgetTypeFactory.h"

namespace {

// T needs a static Create() and must derive from CBaseWidget. The cast gives each creator the same
// return type whatever T is, and each call of a creator makes a new object.
template <class T>
void Add(CPathObjectFactory& factory, const char* name) {
    factory.Register(name, [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(T::Create()); });
}

}  // namespace

void RegisterObjectTypes() {
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    Add<CBerryObject>(factory, "resource_berry");
    Add<CFeatherObject>(factory, "resource_feather");
    Add<CFoodObject>(factory, "resource_food");
    Add<CGoldObject>(factory, "resource_gold");
    Add<CIronObject>(factory, "resource_iron");
    Add<CLightningObject>(factory, "resource_lightning");
    Add<CMushroomObject>(factory, "resource_mushroom");
    // This is the pile that is carried home. Quicksand on the road has the key "obstacle_sand" and
    // comes from the obstacle table.
    Add<CSandObject>(factory, "resource_sand");
    Add<CScarecrowSuit>(factory, "resource_scarecrow_suit");
    Add<CSpringObject>(factory, "resource_spring");
    Add<CStoneObject>(factory, "resource_stone");
    Add<CWoodObject>(factory, "resource_wood");
    // Adds one creator for each row of the obstacle table, so a new obstacle type needs a row
    // there and no line here.
    RegisterObstacleTypes();
    // Resource objects beyond the plain piles.
    Add<CScriptedObject>(factory, "resource_scripted");
    Add<CBoxObject>(factory, "resource_box");
    Add<CFoodTreeObject>(factory, "resource_food_tree");
    Add<CDrugPlantsObject>(factory, "resource_drug_plants");
    Add<CLuxCollectionObject>(factory, "lux_collection");
    Add<CLuxStickerObject>(factory, "lux_sticker");
    RegisterFactoryTypes();
    RegisterFunicularType();
    RegisterHomeBuildingTypes();
    // The ifrit and the layouts' decorations.
    Add<CIfritPathObject>(factory, "ifrit");
    // The result is dropped: the call is made for what getting the instance does, not for a value.
    CDecorFactory::GetInstance();
    // The posts of guards and mummies: made by their persons, never by a level file.
    auto& widgets = QVX::stratum::ui::CWidgetTypeFactory::GetInstance();
    // The names come from IPostPerson, so the persons and this registration share one constant.
    widgets.Register(IPostPerson::kGuardPostType, [] { return CGuardPathObject::Create(); });
    widgets.Register(IPostPerson::kMummyPostType, [] { return CMummyPathObject::Create(); });
}
