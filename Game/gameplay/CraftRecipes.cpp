/*
 * Turns the crafting values files into tables of professions and recipes, and carries out the
 * exchange a craft makes. LoadValues fills a store, Read builds the tables from it, and
 * MakePictures then adds the images, which FreePictures must give back. HeldCount, Spend and
 * AddResult route an id the same way: to the scene's resources if GetIndex knows it, otherwise to
 * the inventory. Without a current scene they return 0 or do nothing.
 */
#include "gameplay/CraftRecipes.h"

#include "gameplay/ArrayCallbacks.h"

#include <algorithm>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ScriptManager.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Negative values become 0, and values above the limit are logged and cut: with a limit of 64, -3
// gives 0, 64 stays 64 and 100 gives 64.
int32_t Bounded(const char* key, int32_t limit) {
    const int32_t value = ConfigInt(key, 0);
    if (value < 0) return 0;
    if (value > limit) {
        QVX::GetLog().WriteError(std::string("Crafting: \"") + key + "\" " + std::to_string(value) + " is above " +
                                 std::to_string(limit) + "; " + std::to_string(limit) + " are read");
        return limit;
    }
    return value;
}

// Persistence lets a holder drop the picture with DestroyChildren while the recipe's pointer stays
// usable, so the same picture can be attached again later.
ui::CImageWidget* Picture(const std::string& path) {
    ui::CImageWidget* image = ui::CImageWidget::Create();
    image->SetPersistent(true);
    image->SetTexture(path);
    return image;
}

// Takes the pointer by reference and clears it, so freeing the same picture twice does nothing the
// second time.
void Free(ui::CImageWidget*& image) {
    if (!image) return;
    // Persistent widgets are only detached by Destroy.
    image->SetPersistent(false);
    image->Destroy();
    image = nullptr;
}

}  // namespace

int32_t CCraftRecipes::ConfiguredProfessions() { return Bounded(kProfessionsKey, kMaxProfessions); }
int32_t CCraftRecipes::ConfiguredRecipes() { return Bounded(kRecipesKey, kMaxRecipes); }

// The table sizes come from the arguments, not from the file, so each profession gets the same
// number of recipes. Professions count from 0 in the keys and recipes from 1: p = 1, r = 0 reads
// "profession_1_craft_1_result", and its second ingredient is "profession_1_craft_1_item_2".
std::vector<SCraftProfession> CCraftRecipes::Read(const QVX::CValuesStore& values, int32_t professions,
                                                  int32_t recipes, const std::string& source) {
    std::vector<SCraftProfession> out(static_cast<size_t>(std::max(professions, 0)));
    for (size_t p = 0; p < out.size(); ++p) {
        out[p].recipes.resize(static_cast<size_t>(std::max(recipes, 0)));
        for (size_t r = 0; r < out[p].recipes.size(); ++r) {
            SCraftRecipe& recipe = out[p].recipes[r];
            const std::string key = "profession_" + std::to_string(p) + "_craft_" + std::to_string(r + 1) + "_";
            int32_t count = 0;
            values.GetInt(key + "items_count", count);
            if (count < 0) {
                count = 0;
            } else if (count > kMaxIngredients) {
                QVX::GetLog().WriteError("Crafting: " + source + ": \"" + key + "items_count\" " +
                                         std::to_string(count) + " is above " + std::to_string(kMaxIngredients) +
                                         "; the first " + std::to_string(kMaxIngredients) + " are read");
                count = kMaxIngredients;
            }
            values.GetString(key + "result", recipe.result);
            values.GetInt(key + "result_count", recipe.resultCount);
            values.GetInt(key + "unlock_level", recipe.unlockLevel);
            for (int32_t k = 1; k <= count; ++k) {
                SCraftIngredient ingredient;
                values.GetString(key + "item_" + std::to_string(k), ingredient.id);
                values.GetInt(key + "item_" + std::to_string(k) + "_count", ingredient.count);
                recipe.ingredients.push_back(ingredient);
            }
        }
    }
    return out;
}

void CCraftRecipes::LoadValues(const std::string& path, QVX::CValuesStore& values) {
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache)
        values.LoadFromFile(path, *cache);
    else
        QVX::SEngineServices::ReportMissing("resource cache", "'" + path + "' not read; no recipes");
}

// Needs the ids that Read filled in. Icons are appended in ingredient order, so ingredientIcons[k]
// belongs to ingredients[k]. A table that already has pictures must go through FreePictures first,
// or the icons would pile up and the old result pointer would be lost.
void CCraftRecipes::MakePictures(std::vector<SCraftProfession>& professions, bool bigIngredients) {
    for (SCraftProfession& profession : professions) {
        for (SCraftRecipe& recipe : profession.recipes) {
            for (const SCraftIngredient& ingredient : recipe.ingredients)
                recipe.ingredientIcons.push_back(
                    Picture(bigIngredients ? BigIconPath(ingredient.id) : IconPath(ingredient.id)));
            recipe.resultPicture = Picture(BigIconPath(recipe.result));
        }
    }
}

// Ids and counts stay, so the table can still be used for spending or be given new pictures.
void CCraftRecipes::FreePictures(std::vector<SCraftProfession>& professions) {
    for (SCraftProfession& profession : professions) {
        for (SCraftRecipe& recipe : profession.recipes) {
            for (ui::CImageWidget*& icon : recipe.ingredientIcons) Free(icon);
            recipe.ingredientIcons.clear();
            Free(recipe.resultPicture);
        }
    }
}

int CCraftRecipes::ResourceIndex(const std::string& id) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetResources().GetIndex(id) : -1;
}

// The 0 given without a scene makes an ingredient that asks for 1 or more count as missing.
int32_t CCraftRecipes::HeldCount(const std::string& id) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return 0;
    const int index = scene->GetResources().GetIndex(id);
    return index >= 0 ? scene->GetResources().GetCount(index) : scene->GetInventory().GetItemCount(id);
}

// Does not compare with what is held, so the caller must have found enough through HeldCount
// beforehand. One recipe may mix both stores, since each ingredient is routed on its own.
void CCraftRecipes::Spend(const SCraftRecipe& recipe) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    for (const SCraftIngredient& ingredient : recipe.ingredients) {
        if (ingredient.id.empty()) continue;
        const int index = scene->GetResources().GetIndex(ingredient.id);
        if (index >= 0)
            scene->GetResources().Spend(index, ingredient.count);
        else
            scene->GetInventory().GetItem(ingredient.id, ingredient.count);
    }
}

void CCraftRecipes::AddResult(const SCraftRecipe& recipe) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    const int index = scene->GetResources().GetIndex(recipe.result);
    if (index >= 0)
        scene->GetResources().Add(index, recipe.resultCount);
    else
        scene->GetInventory().AddItem(recipe.result, recipe.resultCount);
}

void CCraftRecipes::RunHook(const std::string& entry) { CArrayCallbacks::RunKeyed(entry); }
