// What scripts reach of the home building: the helper's cast and the building's two calls.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "BindingsTestSupport.h"
#include "objects/BasePathObject.h"
#include "objects/MainBuilding.h"

using scripted_level::Lines;
using QVX::stratum::scripting::CScriptManager;

namespace {

class MainBuildingBindingsTest : public bindings_test::BindingsTest {};

TEST_F(MainBuildingBindingsTest, ScriptsQueueDeliveriesThroughTheCast) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    CMainBuilding* home = Keep(CMainBuilding::Create());
    scripts.SetGlobal<CBasePathObject>("home", home);
    scripts.SetGlobal<CBasePathObject>("plain", Keep(CBasePathObject::Create()));

    EXPECT_EQ(Lines(Run("print(g_GameHelper:ToMainBuilding(plain))")), std::vector<std::string>{"nil"});
    const std::string output = Run("local h = g_GameHelper:ToMainBuilding(home) h:AddItemToQueue(4) h:AddItemToQueue(2.0)");
    EXPECT_TRUE(scripted_level::ErrorLines(output).empty()) << output;
    EXPECT_EQ(home->GetResourceQueue(), (std::deque<int>{4, 2}));
    // The index is checked on the game's side too.
    EXPECT_EQ(scripted_level::ErrorLines(Run("g_GameHelper:ToMainBuilding(home):AddItemToQueue(7)")).size(), 1u);
    EXPECT_EQ(home->GetResourceQueue().size(), 2u);
}

}  // namespace
