/*
 * Checks that the path object factory turns type names into widgets of the right class. One table
 * pairs the names with class checks; a parameterised test runs once per row, and a plain test
 * covers names that must be refused and the size of the factory's own table. Both call
 * RegisterObjectTypes before asking the factory, so they can run alone or in a different order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../Engine/ui/WidgetTestSupport.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/AcidLuxObject.h"
#include "objects/AcidObject.h"
#include "objects/BerryObject.h"
#include "objects/BoulderGoldObject.h"
#include "objects/BoulderObject.h"
#include "objects/BoxObject.h"
#include "objects/BreakdownObject.h"
#include "objects/BridgeObject.h"
#include "objects/Cellar.h"
#include "objects/CobbleObject.h"
#include "objects/DeadTreeObject.h"
#include "objects/DrugPlantsObject.h"
#include "objects/FeatherObject.h"
#include "objects/FoodFactory.h"
#include "objects/FoodObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/FoottrapObject.h"
#include "objects/FunicularBuilding.h"
#include "objects/GarlicObject.h"
#include "objects/GoldFactory.h"
#include "objects/GoldObject.h"
#include "objects/GrassObject.h"
#include "objects/GuardTowerBuilding.h"
#include "objects/IfritPathObject.h"
#include "objects/IronFactory.h"
#include "objects/IronObject.h"
#include "objects/LightningObject.h"
#include "objects/LuxCollectionObject.h"
#include "objects/LuxStickerObject.h"
#include "objects/MainBuilding.h"
#include "objects/Market.h"
#include "objects/MasterBuilding.h"
#include "objects/MirrorObject.h"
#include "objects/MushroomObject.h"
#include "objects/ObjectTypes.h"
#include "objects/PitObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/PrickleObject.h"
#include "objects/QuicksandObject.h"
#include "objects/RockObject.h"
#include "objects/SandObject.h"
#include "objects/ScarecrowSuit.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "objects/SnagObject.h"
#include "objects/SpringObject.h"
#include "objects/StoneFactory.h"
#include "objects/StoneObject.h"
#include "objects/StruchokObject.h"
#include "objects/SwampObject.h"
#include "objects/WarriorBuilding.h"
#include "objects/WoodFactory.h"
#include "objects/WoodObject.h"

namespace {

using QVX::stratum::ui::CBaseWidget;

// One row: a type name and a check that a created widget has the class the name stands for.
struct TypeCase {
    const char* name;
    // Null while the type's class is not written.
    std::function<bool(CBaseWidget*)> isClass;
};

// Builds the check for one class. It uses dynamic_cast, so a null widget fails and an object of a
// class derived from T passes too; a row therefore proves the kind of object, not its exact type.
template <class T>
std::function<bool(CBaseWidget*)> Is() {
    return [](CBaseWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

// The 52 rows match the count the last test expects, so a new type needs a row here and a higher
// number there. Similar names may lead to unrelated classes: resource_sand makes a CSandObject,
// obstacle_sand a CQuicksandObject.
const TypeCase kTypes[] = {
    {"resource_scripted", Is<CScriptedObject>()},
    {"resource_berry", Is<CBerryObject>()},
    {"resource_box", Is<CBoxObject>()},
    {"lux_collection", Is<CLuxCollectionObject>()},
    {"lux_sticker", Is<CLuxStickerObject>()},
    {"resource_drug_plants", Is<CDrugPlantsObject>()},
    {"resource_feather", Is<CFeatherObject>()},
    {"resource_food", Is<CFoodObject>()},
    {"resource_food_tree", Is<CFoodTreeObject>()},
    {"resource_gold", Is<CGoldObject>()},
    {"resource_iron", Is<CIronObject>()},
    {"resource_lightning", Is<CLightningObject>()},
    {"resource_mushroom", Is<CMushroomObject>()},
    {"resource_sand", Is<CSandObject>()},
    {"resource_scarecrow_suit", Is<CScarecrowSuit>()},
    {"resource_spring", Is<CSpringObject>()},
    {"resource_stone", Is<CStoneObject>()},
    {"resource_wood", Is<CWoodObject>()},
    {"obstacle_acid", Is<CAcidObject>()},
    {"obstacle_acid_lux", Is<CAcidLuxObject>()},
    {"obstacle_boulder", Is<CBoulderObject>()},
    {"obstacle_boulder_gold", Is<CBoulderGoldObject>()},
    {"obstacle_breakdown", Is<CBreakdownObject>()},
    {"obstacle_bridge", Is<CBridgeObject>()},
    {"obstacle_cobble", Is<CCobbleObject>()},
    {"obstacle_dead_tree", Is<CDeadTreeObject>()},
    {"obstacle_foottrap", Is<CFoottrapObject>()},
    {"obstacle_garlic", Is<CGarlicObject>()},
    {"obstacle_grass", Is<CGrassObject>()},
    {"obstacle_mirror", Is<CMirrorObject>()},
    {"obstacle_pit", Is<CPitObject>()},
    {"obstacle_plant_bridge", Is<CPlantBridgeObject>()},
    {"obstacle_prickle", Is<CPrickleObject>()},
    {"obstacle_rock", Is<CRockObject>()},
    {"obstacle_sand", Is<CQuicksandObject>()},
    {"obstacle_search_place", Is<CSearchPlaceObject>()},
    {"obstacle_snag", Is<CSnagObject>()},
    {"obstacle_struchok", Is<CStruchokObject>()},
    {"obstacle_swamp", Is<CSwampObject>()},
    {"building_food", Is<CFoodFactory>()},
    {"building_gold", Is<CGoldFactory>()},
    {"building_funicular", Is<CFunicularBuilding>()},
    {"building_cellar", Is<CCellar>()},
    {"building_iron", Is<CIronFactory>()},
    {"building_stone", Is<CStoneFactory>()},
    {"building_wood", Is<CWoodFactory>()},
    {"building_market", Is<CMarket>()},
    {"building_guard_tower", Is<CGuardTowerBuilding>()},
    {"building_master", Is<CMasterBuilding>()},
    {"building_warrior", Is<CWarriorBuilding>()},
    {"building_main", Is<CMainBuilding>()},
    {"ifrit", Is<CIfritPathObject>()},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// Joins the widget fixture, which brings the list of made widgets, with the parameter that carries
// the table row.
class FactoryTypeCases : public widget_test::WidgetTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FactoryTypeCases, ANameMakesItsClassOnceRegistered) {
    const TypeCase& c = GetParam();
    // Runs again for each row on the same factory, so registering repeatedly must be harmless; the
    // count of 52 at the end would reveal names entered twice under a new entry.
    RegisterObjectTypes();
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    EXPECT_TRUE(factory.IsKnown(c.name));
    // Created twice, so that the checks below can tell a fresh widget per call from one that is
    // kept and handed out again.
    CBaseWidget* first = factory.CreateByName(c.name);
    CBaseWidget* second = factory.CreateByName(c.name);
    // Both go into the fixture's list before the first fatal check, because a failing ASSERT
    // returns at once and would leave them unrecorded.
    if (first) made.push_back(first);
    if (second) made.push_back(second);
    // A row with an empty check stands for a name that is known but makes nothing yet: IsKnown has
    // to hold while CreateByName returns null.
    if (!c.isClass) {
        EXPECT_EQ(first, nullptr);
        return;
    }
    // Fatal, since first is dereferenced further down.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(c.isClass(first));
    EXPECT_NE(first, second);
    // Both have to be live at the same time, so making the second must not destroy the first.
    EXPECT_TRUE(widget_test::CWidgetRegistry::GetInstance().IsLive(first));
    EXPECT_TRUE(widget_test::CWidgetRegistry::GetInstance().IsLive(second));
    // The factory attaches the widget to nothing; giving it a parent is left to the caller.
    EXPECT_EQ(first->GetParent(), nullptr);
}

// The lambda names each case after its type, as in
// Factory/FactoryTypeCases.ANameMakesItsClassOnceRegistered/resource_wood. GoogleTest wants such
// names unique and made of letters, digits and underscores, so the type names in the table have to
// keep to that.
INSTANTIATE_TEST_SUITE_P(Factory, FactoryTypeCases, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// Needs no widget fixture, because none of these calls may create a widget.
TEST(Factory, OtherNamesMakeNothingAndTheTableKeepsItsNames) {
    RegisterObjectTypes();
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    // The second round catches a lookup that stores the name it failed to find, as operator[] on a
    // map would: the name would then be known on the next pass and the count would rise above 52.
    // The names differ from a real one by case, a trailing space or a missing prefix, so matching
    // has to be exact.
    for (int round = 0; round < 2; ++round)
        for (const char* name : {"Resource_Wood", "RESOURCE_WOOD", "resource_wood ", "", "wood"}) {
            EXPECT_EQ(factory.CreateByName(name), nullptr) << name;
            EXPECT_FALSE(factory.IsKnown(name)) << name;
        }
    EXPECT_EQ(factory.GetNamesCount(), 52u);
}

}  // namespace
