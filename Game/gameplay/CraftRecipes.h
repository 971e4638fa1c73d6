#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace QVX {
class CValuesStore;
}
namespace QVX::stratum::ui {
class CImageWidget;
}

// One ingredient of a recipe: a resource name ("food" ... "gold") or an inventory item id.
struct SCraftIngredient {
    std::string id;
    int32_t count = 0;
};

// A recipe of the crafting files. The pictures are persistent images that hold their textures
// in the cache; whoever made them frees them (CCraftRecipes::FreePictures).
struct SCraftRecipe {
    std::vector<SCraftIngredient> ingredients;
    std::vector<QVX::stratum::ui::CImageWidget*> ingredientIcons;
    std::string result;
    QVX::stratum::ui::CImageWidget* resultPicture = nullptr;
    int32_t unlockLevel = 0;
    int32_t resultCount = 1;
};

struct SCraftProfession {
    std::vector<SCraftRecipe> recipes;
};

// Reads the recipes of the crafting files ("profession_<p>_craft_<r>_..." keys) for the panel
// and the craft window, and spends and adds what a craft moves through the current scene.
class CCraftRecipes {
public:
    static constexpr const char* kFile = "xml/config/craft.xml";
    static constexpr const char* kLuxFile = "xml/config/craft_lux.xml";
    static constexpr const char* kProfessionsKey = "craft_professions_count";
    static constexpr const char* kRecipesKey = "craft_items_in_profession";
    static constexpr const char* kIconFolder = "images/hud/tools/";
    // Far more than any panel has slots for; a larger count is a broken file.
    static constexpr int32_t kMaxIngredients = 32;
    // Bounds the tables a broken configuration could ask for.
    static constexpr int32_t kMaxProfessions = 64;
    static constexpr int32_t kMaxRecipes = 64;

    // The professions' and recipes' counts of the configuration, 0 when absent, cut to the bounds.
    static int32_t ConfiguredProfessions();
    static int32_t ConfiguredRecipes();
    // `professions` professions of `recipes` recipes each (file numbers from 1), without pictures.
    // A bad ingredient count is reported (with `source`) and cut.
    static std::vector<SCraftProfession> Read(const QVX::CValuesStore& values, int32_t professions, int32_t recipes,
                                              const std::string& source);
    // A values file through the cache; a missing cache is reported and leaves the store empty.
    static void LoadValues(const std::string& path, QVX::CValuesStore& values);

    // Persistent pictures: "<id>.png" for the ingredients (or "<id>_big.png" with bigIngredients)
    // and "<result>_big.png" for the result.
    static void MakePictures(std::vector<SCraftProfession>& professions, bool bigIngredients);
    static void FreePictures(std::vector<SCraftProfession>& professions);
    static std::string IconPath(const std::string& id) { return kIconFolder + id + ".png"; }
    static std::string BigIconPath(const std::string& id) { return kIconFolder + id + "_big.png"; }

    // The current scene's stock index of a resource name, -1 for an item or without a scene.
    static int ResourceIndex(const std::string& id);
    // What the current scene holds of the id: its stock counter or its inventory count.
    static int32_t HeldCount(const std::string& id);
    // Takes the ingredients from the current scene's stock and inventory; empty ids are skipped.
    static void Spend(const SCraftRecipe& recipe);
    // The result into the stock or the inventory.
    static void AddResult(const SCraftRecipe& recipe);
    // The level script's entry named by the text, run when the level defines it.
    static void RunHook(const std::string& entry);
};
