#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FieldTestSupport.h"
#include "MemoryFileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureManager.h"
#include "core/ValuesStore.h"
#include "gameplay/CraftRecipes.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "scripting/ScriptManager.h"

namespace craft_test {

// Profession 0: rope from wood and feathers, wood from food, and a tonic from gold, iron, stone
// and berries offered from level 5 (a two-slot panel has no slot for its berries). Profession 1:
// sand from stone and feathers, offered from level 9 only.
inline const char* const kRecipes = R"(<elements>
  <element id="profession_0_craft_1_result" type="string" value="rope"/>
  <element id="profession_0_craft_1_unlock_level" type="int" value="1"/>
  <element id="profession_0_craft_1_items_count" type="int" value="2"/>
  <element id="profession_0_craft_1_item_1" type="string" value="wood"/>
  <element id="profession_0_craft_1_item_1_count" type="int" value="2"/>
  <element id="profession_0_craft_1_item_2" type="string" value="feather"/>
  <element id="profession_0_craft_1_item_2_count" type="int" value="1"/>
  <element id="profession_0_craft_2_result" type="string" value="wood"/>
  <element id="profession_0_craft_2_result_count" type="int" value="4"/>
  <element id="profession_0_craft_2_unlock_level" type="int" value="1"/>
  <element id="profession_0_craft_2_items_count" type="int" value="1"/>
  <element id="profession_0_craft_2_item_1" type="string" value="food"/>
  <element id="profession_0_craft_2_item_1_count" type="int" value="3"/>
  <element id="profession_0_craft_3_result" type="string" value="lightning"/>
  <element id="profession_0_craft_3_unlock_level" type="int" value="5"/>
  <element id="profession_0_craft_3_items_count" type="int" value="4"/>
  <element id="profession_0_craft_3_item_1" type="string" value="gold"/>
  <element id="profession_0_craft_3_item_1_count" type="int" value="1"/>
  <element id="profession_0_craft_3_item_2" type="string" value="iron"/>
  <element id="profession_0_craft_3_item_2_count" type="int" value="1"/>
  <element id="profession_0_craft_3_item_3" type="string" value="stone"/>
  <element id="profession_0_craft_3_item_3_count" type="int" value="1"/>
  <element id="profession_0_craft_3_item_4" type="string" value="berry"/>
  <element id="profession_0_craft_3_item_4_count" type="int" value="1"/>
  <element id="profession_1_craft_1_result" type="string" value="sand"/>
  <element id="profession_1_craft_1_unlock_level" type="int" value="9"/>
  <element id="profession_1_craft_1_items_count" type="int" value="2"/>
  <element id="profession_1_craft_1_item_1" type="string" value="stone"/>
  <element id="profession_1_craft_1_item_1_count" type="int" value="1"/>
  <element id="profession_1_craft_1_item_2" type="string" value="feather"/>
  <element id="profession_1_craft_1_item_2_count" type="int" value="1"/>
  <element id="profession_1_craft_2_unlock_level" type="int" value="9"/>
  <element id="profession_1_craft_3_unlock_level" type="int" value="9"/>
  <element id="inventory_items_count" type="int" value="3"/>
</elements>)";

// An in-game scene on a memory file system with the crafting configuration of two professions
// of three recipes, and the script state with an empty g_Array.
class CraftTest : public field_test::FieldTest {
protected:
    static void SetUpTestSuite() {
        auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
        if (!scripts.GetState()) scripts.Init();
    }
    void SetUp() override {
        FieldTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        fs.files[CCraftRecipes::kFile] = kRecipes;
        cache = std::make_unique<QVX::CResourceManager>(fs, &textures);
        services.cache = cache.get();
        services.files = &fs;
        services.textures = &textures;
        Config().SetInt(CCraftRecipes::kProfessionsKey, 2);
        Config().SetInt(CCraftRecipes::kRecipesKey, 3);
        Lua("g_Array = {}");
    }
    QVX::CValuesStore& Config() { return m_app.GetConfigStore(); }
    // The scene on the layout in the memory files, at the level.
    CSceneDuskmoor* MakeScene(int level) {
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        scene->SetLevelId(level);
        scene->SetWaitingForStart(false);
        return scene;
    }
    // The console output of a snippet run with `this` nil.
    static std::string Lua(const std::string& text) {
        testing::internal::CaptureStdout();
        QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }

    MemoryFileSystem fs;
    QVX::CTextureManager textures;
    std::unique_ptr<QVX::CResourceManager> cache;
};

}  // namespace craft_test
