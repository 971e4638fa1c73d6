// The crafting file from the fuzzer's bytes (after two bytes that choose how many professions and
// recipes the configuration asks for), read by the crafting panel over a panel that lacks slots
// and buttons and by the craft window; then the stock and inventory change, every profession
// opens, every recipe is crafted and unlocks are asked in and out of range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "gameplay/CraftRecipes.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "scripting/ScriptManager.h"

namespace {

constexpr const char* kScene =
    "<screen><object type='container' tag='310' touch='1'/>"
    "<object type='button' tag='110'><object type='particle' tag='0'/></object>"
    "<object type='button' tag='112'/></screen>";
// Recipe 0 has one slot and no count text on it, recipe 1 nothing, recipe 2 no button at all.
constexpr const char* kPanel =
    "<panel><object type='button' tag='100'><object type='container'><object type='image' tag='1'/></object>"
    "<object type='image' tag='3'/></object><object type='button' tag='101'/></panel>";
constexpr const char* kWindow =
    "<window><object type='button' tag='1600'/><object type='container' tag='1100'>"
    "<object type='container' tag='0'/></object><object type='container' tag='1500'/>"
    "<object type='button' tag='100'/><object type='container' tag='1000'/><object type='container' tag='200'/></window>";

QVX::CGameApplication& Application() {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication();
        QVX::g_pApplication = made;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        QVX::stratum::scripting::CScriptManager::GetInstance().Init();
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    QVX::CGameApplication& app = Application();
    app.GetConfigStore().SetInt(CCraftRecipes::kProfessionsKey, data[0] % 5);
    app.GetConfigStore().SetInt(CCraftRecipes::kRecipesKey, data[1] % 6);
    app.GetConfigStore().SetInt(CCraftWindow::kPlacesKey, data[1] % 3);
    MemoryFileSystem fs;
    fs.files[CCraftRecipes::kFile].assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    fs.files[CSceneDuskmoor::kLayoutPath] = kScene;
    fs.files[CGameCraftManager::kPanelPath] = kPanel;
    fs.files[CCraftWindow::kLayoutPath] = kWindow;
    {
        ResourceServices resources(fs);
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        scene->SetLevelId(data[0] % 9);
        CGameCraftManager* panel = CGameCraftManager::GetInstance();
        panel->ResetForLevel();
        scene->GetCraftPanelLayer()->AddChild(panel);
        scene->SetCraftManager(panel);
        CCraftWindow* window = CCraftWindow::Create();
        scene->AddChild(window);
        scene->GetResources().Init(3, 3, 3, 3, 3);
        for (const char* id : {"food", "wood", "berry", "", "rope"}) scene->GetInventory().AddItem(id, 2);
        for (int p = -1; p <= 5; ++p) {
            for (int r = -1; r <= 6; ++r) panel->UnlockRecipe(p, r);
            if (auto* button = scene->GetChildByTag(CGameCraftManager::kProfessionButtonTag + p, true))
                panel->OnProfessionButton(button, QVX::stratum::ui::ButtonEvent_Clicked);
            for (int r = 0; r < 3; ++r)
                if (auto* recipe = panel->GetPanel()->GetChildByTag(CGameCraftManager::kRecipeButtonTag + r, true))
                    panel->OnRecipeButton(recipe, QVX::stratum::ui::ButtonEvent_Clicked);
            window->SelectProfession(p);
            for (int r = -1; r <= 6; ++r) window->Craft(r);
            scene->Update(0.3f);
            scene->ApplyPendingChanges();
        }
        window->OnShow();
        panel->HidePanel();
        scene->Update(1.0f);
        // The run's panel outlives this run's cache: its pictures go now.
        CGameCraftManager::ReleaseShared();
        scene->Destroy();
        window->SetPersistent(false);
        window->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
    }
    return 0;
}
