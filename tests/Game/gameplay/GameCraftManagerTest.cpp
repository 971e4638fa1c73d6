// The crafting panel: which recipes a level offers, the counts' colours, the ready hook, a craft
// through the stock and the inventory, opening and closing, and the input it holds while open.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CraftTestSupport.h"
#include "OutputLines.h"
#include "core/BasePlayer.h"
#include "core/PlayersManager.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/LevelPreloader.h"
#include "helpers/ActionQueue.h"
#include "particles/EmmiterWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

// The HUD's two profession buttons with their sparkles, the panel's layer, a catch-all layer
// under everything, and the stock's counters.
const char* const kScene = R"(<screen width="1024" height="768" touch="1">
  <object type="container" name="below" tag="300" touch="1" anchor="HS_UL" hot_spot="HS_UL" width="1024" height="768"/>
  <object type="container" tag="310" touch="1" layer="6"/>
  <object type="button" tag="110" anchor="HS_UR" hot_spot="HS_UR" x="-10" y="560" width="40" height="40" layer="7">
    <object type="particle" tag="0"/>
  </object>
  <object type="button" tag="111" anchor="HS_UR" hot_spot="HS_UR" x="-10" y="620" width="40" height="40" layer="7">
    <object type="particle" tag="0"/>
  </object>
  <object type="text" tag="400"/><object type="text" tag="401"/><object type="text" tag="402"/>
  <object type="text" tag="403"/><object type="text" tag="404"/>
</screen>)";

// Three recipe buttons with two ingredient slots each, held before the result's picture.
std::string Panel() {
    // Each button is 100 high and starts 110 below the previous one: y is 10, 120 and 230, so the
    // third ends at 330, inside the panel's 360.
    std::string out = R"(<panel width="300" height="360" anchor="HS_UR" hot_spot="HS_DR" x="-60" y="560">)";
    for (int r = 0; r < 3; ++r) {
        out += "<object type=\"button\" tag=\"" + std::to_string(100 + r) + "\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" y=\"" +
               std::to_string(10 + 110 * r) + "\" width=\"280\" height=\"100\">";
        out += R"(<object type="text" tag="0"/><object type="container">)";
        // Slots are found by tag, 1 for the first ingredient and 2 for the second, and tag 10
        // inside a slot is its count. An ingredient past the second has no widget here, which the
        // slotless ingredient test relies on.
        for (int k = 1; k <= 2; ++k)
            out += "<object type=\"image\" tag=\"" + std::to_string(k) + "\"><object type=\"text\" tag=\"10\"/></object>";
        out += R"(</object><object type="image" tag="3"/><object type="particle" tag="5"/></object>)";
    }
    return out + R"(</panel>
<elements>
  <element id="color_enough" type="string" value="#FF00FF00"/>
  <element id="color_not_enough" type="string" value="#FFFF0000"/>
</elements>)";
}

// Fixture that puts the one shared panel into a fresh scene at a chosen level and drives it
// through its button handlers. A test calls StartAt first, then Click to open a profession, then
// Craft.
class GameCraftManagerTest : public craft_test::CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        // Both layouts have to be in the fake file system before StartAt builds the scene and
        // resets the panel from them. A test may still overwrite an entry until then.
        fs.files[CSceneDuskmoor::kLayoutPath] = kScene;
        fs.files[CGameCraftManager::kPanelPath] = Panel();
        panel = CGameCraftManager::GetInstance();
    }
    void TearDown() override {
        // The panel is a singleton and outlives the scene, so it leaves the scene's tree before
        // the base class tears down what the test built.
        if (ui::CBaseWidget* parent = panel->GetParent()) parent->RemoveChild(panel);
        // The run's panel outlives this test's cache.
        panel->Unload();
        CraftTest::TearDown();
    }
    // A scene at the level with the panel reset for it in its layer, as a level start leaves it.
    void StartAt(int level) {
        // A second StartAt in one test finds the panel still hanging in the previous scene's
        // layer. It is detached before MakeScene replaces that scene.
        if (scene) {
            if (ui::CBaseWidget* parent = panel->GetParent()) parent->RemoveChild(panel);
        }
        scene = MakeScene(level);
        // Releases through the scene reach the panel only once the level's cover is gone.
        if (CLevelPreloader* cover = scene->GetLevelPreloader()) cover->Destroy();
        scene->GetResources().FindWidgets(scene);
        // The reset comes after MakeScene because the recipes offered depend on the new scene's
        // level, and before the panel is added to its layer.
        panel->ResetForLevel();
        scene->GetCraftPanelLayer()->AddChild(panel);
        scene->SetCraftManager(panel);
        scene->ApplyPendingChanges();
    }
    ui::CButtonWidget* Profession(int p) {
        return dynamic_cast<ui::CButtonWidget*>(scene->GetChildByTag(CGameCraftManager::kProfessionButtonTag + p, true));
    }
    // The reference points into the panel's own views. Tests hold it across stock changes, so it
    // shows the refreshed colours and readiness without being fetched again.
    const SCraftRecipeView& View(int p, int r) const { return panel->GetViews()[size_t(p)].recipes[size_t(r)]; }
    void Click(int p) { panel->OnProfessionButton(Profession(p), ui::ButtonEvent_Clicked); }
    // Needs an open profession: GetOpenProfession returns -1 while the panel is closed, which View
    // would turn into a huge index. Call Click first.
    void Craft(int r) { panel->OnRecipeButton(View(panel->GetOpenProfession(), r).button, ui::ButtonEvent_Clicked); }
    void Run(float seconds) {
        // Advances in frames of at most 0.05 seconds, so Run(1.0f) is about twenty frames and
        // animations pass through their middle states. The 1e-4 limit swallows the rounding left
        // by repeated subtraction, which would otherwise add a tiny extra frame.
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(scene, std::min(seconds, 0.05f));
    }
    CGameResources& Stock() { return scene->GetResources(); }
    // A global that no hook has set yet is nil in Lua and reads as 0, so a counter can be checked
    // before its first increment.
    int Count(const std::string& lua) { return std::stoi(Lua("print(" + lua + " or 0)")); }

    CGameCraftManager* panel = nullptr;
    CSceneDuskmoor* scene = nullptr;
};

TEST_F(GameCraftManagerTest, ARecipeOfLevelFiveIsOfferedFromLevelFiveAndByUnlockUntilTheNextStart) {
    // Recipe 2 of profession 0 must be hidden at levels 1 to 4 and shown at 5 and 6, while recipe
    // 0 is there at every level tried. Each start leaves the panel closed, so the click opens it
    // rather than toggling it shut.
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        StartAt(level);
        Click(0);
        EXPECT_EQ(View(0, 2).button->IsVisible(), level >= 5);
        EXPECT_EQ(View(0, 2).available, level >= 5);
        EXPECT_TRUE(View(0, 0).button->IsVisible());
    }
    StartAt(2);
    panel->UnlockRecipe(0, 2);
    Click(0);
    EXPECT_TRUE(View(0, 2).button->IsVisible());
    // The level is again 2, so only the reset at the level start can have taken the unlock away.
    StartAt(2);
    Click(0);
    EXPECT_FALSE(View(0, 2).button->IsVisible());
}

TEST_F(GameCraftManagerTest, AProfessionWithNothingOfferedHidesItsButtonUntilAnUnlock) {
    StartAt(3);
    EXPECT_TRUE(Profession(0)->IsVisible());
    EXPECT_FALSE(Profession(1)->IsVisible());
    // No click or new start follows: the unlock itself has to refresh the profession button.
    panel->UnlockRecipe(1, 0);
    EXPECT_TRUE(Profession(1)->IsVisible());
}

TEST_F(GameCraftManagerTest, AnUnlockOutsideTheTableIsReportedAndChangesNothing) {
    StartAt(2);
    struct SCase {
        int profession, recipe;
    };
    // There are two professions and three recipes, so 2 and 3 are the first indices past the end
    // and -1 is the last one before the start. Each case breaks one index and keeps the other
    // valid.
    for (const SCase c : {SCase{-1, 0}, SCase{2, 0}, SCase{0, 3}, SCase{1, -1}}) {
        SCOPED_TRACE(std::to_string(c.profession) + "," + std::to_string(c.recipe));
        // Output is captured separately for each case, so one error line is required from each
        // call and not merely four in total.
        testing::internal::CaptureStdout();
        panel->UnlockRecipe(c.profession, c.recipe);
        EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), 1u);
    }
    EXPECT_FALSE(Profession(1)->IsVisible());
    Click(0);
    EXPECT_FALSE(View(0, 2).button->IsVisible());
}

TEST_F(GameCraftManagerTest, TheCountsColourFollowsTheStockAndTheInventory) {
    // Every change refreshes all professions through the one panel, so the last one is watched.
    StartAt(9);
    Click(1);
    const SCraftRecipeView& sand = View(1, 0);
    ASSERT_EQ(sand.countTexts.size(), 2u);
    EXPECT_EQ(QVX::Utf16ToUtf8(sand.countTexts[0]->GetText()), "1");
    EXPECT_EQ(sand.countTexts[0]->GetColor(), panel->GetColorNotEnough());
    // The recipe needs one stone and one feather. The stone alone turns only the first count, and
    // the recipe stays unready until the feather arrives.
    Stock().Add(E_RESOURCE_STONE, 1);
    EXPECT_EQ(sand.countTexts[0]->GetColor(), panel->GetColorEnough());
    EXPECT_EQ(sand.countTexts[1]->GetColor(), panel->GetColorNotEnough());
    EXPECT_FALSE(sand.ready);
    scene->GetInventory().AddItem("feather", 1);
    EXPECT_EQ(sand.countTexts[1]->GetColor(), panel->GetColorEnough());
    EXPECT_TRUE(sand.ready);
    // The feather is still held, so losing the stone alone must both recolour its count and clear
    // readiness.
    Stock().Spend(E_RESOURCE_STONE, 1);
    EXPECT_EQ(sand.countTexts[0]->GetColor(), panel->GetColorNotEnough());
    EXPECT_FALSE(sand.ready);
    EXPECT_EQ(sand.ingredientSlots[1]->GetTexturePath(), "images/hud/tools/feather.png");
    EXPECT_EQ(sand.resultImage->GetTexturePath(), "images/hud/tools/sand_big.png");
}

TEST_F(GameCraftManagerTest, TheReadyHookRunsOnceForEveryChangeWhileTheRecipeIsReady) {
    StartAt(1);
    // The hook is looked up by the result's name plus "_ready". The wood recipe needs 3 food, so 2
    // food runs nothing and the third runs it for the first time.
    Lua("g_Array['wood_ready'] = function() readies = (readies or 0) + 1 end");
    Stock().Add(E_RESOURCE_FOOD, 2);
    EXPECT_EQ(Count("readies"), 0);
    Stock().Add(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(Count("readies"), 1);
    // Neither stone nor a feather is an ingredient of wood, yet each change refreshes the recipes
    // and runs the hook again: 1 + 2 = 3. Spending one food then leaves 2, below the 3 needed, and
    // the count stays at 3.
    Stock().Add(E_RESOURCE_STONE, 1);
    scene->GetInventory().AddItem("feather", 1);
    EXPECT_EQ(Count("readies"), 3);
    Stock().Spend(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(Count("readies"), 3);
}

TEST_F(GameCraftManagerTest, TheProfessionSparklePlaysWhileARecipeIsReadyWithTheSoundOnce) {
    StartAt(1);
    auto* sparkle = dynamic_cast<QVX::stratum::particles::CEmmiterWidget*>(Profession(0)->GetChildByTag(0, false));
    ASSERT_NE(sparkle, nullptr);
    // Stopping the sparkle and clearing the sounds makes the checks below depend only on the stock
    // changes that follow.
    sparkle->Stop();
    sounds.played.clear();
    Stock().Add(E_RESOURCE_FOOD, 3);
    EXPECT_FALSE(sparkle->IsStopped());
    // The recipe was already ready with 3 food. A fourth keeps the sparkle going but must not play
    // the sound again, since that belongs to the change from unready to ready.
    Stock().Add(E_RESOURCE_FOOD, 1);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "game_craft_activated"), 1);
    Stock().Spend(E_RESOURCE_FOOD, 4);
    EXPECT_TRUE(sparkle->IsStopped());
}

TEST_F(GameCraftManagerTest, AWoodResultGoesThroughTheStockAndRunsTheResultHook) {
    StartAt(1);
    Lua("g_Array['wood_collected'] = function(total) collected = total end "
        "g_Array['wood'] = function() made = (made or 0) + 1 end");
    // The craft takes 3 food and yields 4 wood: 5 - 3 = 2 food are left and wood goes from 0 to 4.
    // The collected hook receives 4 because the result is added through the stock.
    Stock().Add(E_RESOURCE_FOOD, 5);
    Click(0);
    Craft(1);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 2);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_WOOD), 4);
    EXPECT_EQ(Count("collected"), 4);
    EXPECT_EQ(Count("made"), 1);
    EXPECT_EQ(sounds.played.back(), "game_craft_create");
    // After the craft the open panel shows its own profession again.
    EXPECT_EQ(View(0, 0).resultImage->GetTexturePath(), "images/hud/tools/rope_big.png");
}

TEST_F(GameCraftManagerTest, AnItemResultGoesToTheInventoryAndTheIngredientsAreSpent) {
    StartAt(1);
    // Rope costs 2 wood and a feather, so 3 - 2 = 1 wood remains and the feather count drops to 0.
    Stock().Add(E_RESOURCE_WOOD, 3);
    scene->GetInventory().AddItem("feather", 1);
    Click(0);
    Craft(0);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_WOOD), 1);
    EXPECT_EQ(scene->GetInventory().GetItemCount("feather"), 0);
    EXPECT_EQ(scene->GetInventory().GetItemCount("rope"), 1);
}

TEST_F(GameCraftManagerTest, AnIngredientWithoutASlotStillCountsForReadinessAndIsSpent) {
    StartAt(5);
    // With these stocks the berry is the only thing the recipe still lacks, so adding berries
    // alone decides readiness below.
    Stock().Init(0, 0, 1, 1, 1);
    Click(0);
    const SCraftRecipeView& tonic = View(0, 2);
    // The slots are indexed like the ingredients, with a null entry where the layout has no
    // widget. Code that walks them has to test for null, but readiness and spending must still
    // cover every ingredient.
    ASSERT_EQ(tonic.ingredientSlots.size(), 4u);
    EXPECT_EQ(tonic.ingredientSlots[3], nullptr);
    EXPECT_FALSE(tonic.ready);
    scene->GetInventory().AddItem("berry", 2);
    EXPECT_TRUE(tonic.ready);
    Craft(2);
    EXPECT_EQ(scene->GetInventory().GetItemCount("berry"), 1);
    EXPECT_EQ(scene->GetInventory().GetItemCount("lightning"), 1);
}

TEST_F(GameCraftManagerTest, TheOpenProfessionsButtonClosesAndAnotherReopens) {
    StartAt(9);
    Click(0);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetOpenProfession(), 0);
    // One second is enough for the opening to finish. The queue is then gone, the recipe buttons
    // take touches and they stand at their home height.
    Run(1.0f);
    EXPECT_EQ(panel->GetShowQueue(), nullptr);
    EXPECT_TRUE(View(0, 1).button->IsCatchTouch());
    EXPECT_EQ(View(0, 1).button->GetPosition().y, View(0, 1).homePosition.y);
    // The state changes with the click itself: the panel counts as closed and no profession is
    // open before a single closing frame has run.
    Click(0);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->GetOpenProfession(), -1);
    Run(1.0f);
    Click(0);
    // No frame runs between the two clicks, so the switch to the other profession happens while
    // the first is still opening.
    Click(1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetOpenProfession(), 1);
    EXPECT_EQ(QVX::Utf16ToUtf8(View(1, 0).countTexts[0]->GetText()), "1");
}

TEST_F(GameCraftManagerTest, AReleaseOutsideTheRecipesClosesThePanelAndReachesNothingElse) {
    StartAt(1);
    int releases = 0;
    ui::CBaseWidget* below = scene->GetChildByTag(300, false);
    below->SetCatchTouch(true);
    // Counts releases inside and outside alike, so anything that slips past the panel is seen
    // whatever the layer makes of its position.
    below->SetListener([&releases](ui::CBaseWidget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
        if (kind == ui::WidgetEvent_MouseUpInside || kind == ui::WidgetEvent_MouseUpOutside) ++releases;
        return ui::ReturnCodes_NotHandled;
    });
    const Vector outside(100.0f, 100.0f, 0.0f);
    Run(0.05f);
    scene->OnMouseUp(outside, 0);
    // Shows that a release at this point reaches the layer below while the panel is closed.
    // Without this, the unchanged count later would prove nothing.
    ASSERT_EQ(releases, 1);
    Click(0);
    Run(1.0f);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(scene->OnMouseDown(outside, 0), ui::ReturnCodes_Handled);
    // This release closes the panel and is swallowed by it, so the count stays at 1. The next one,
    // with no frame in between, already passes through and makes it 2.
    scene->OnMouseUp(outside, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(panel->IsShown());
    scene->OnMouseUp(outside, 0);
    EXPECT_EQ(releases, 2);
}

TEST_F(GameCraftManagerTest, EveryLoadFreesThePicturesOfThePreviousOne) {
    StartAt(1);
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    const ui::CImageWidget* icon = panel->GetProfessions()[0].recipes[0].ingredientIcons[0];
    // By serial: a later widget may take the freed icon's address.
    const uint64_t iconSerial = registry.GetSerial(icon);
    // The registry is flushed before each count, so widgets waiting for removal do not blur the
    // comparison.
    registry.Flush();
    const size_t live = registry.GetLiveCount();
    // Twenty reloads make even one leaked widget per load stand out as a difference of 20.
    for (int i = 0; i < 20; ++i) {
        panel->ResetForLevel();
        registry.Flush();
    }
    EXPECT_EQ(registry.GetLiveCount(), live);
    EXPECT_NE(registry.GetSerial(icon), iconSerial);
}

TEST_F(GameCraftManagerTest, ALevelStartDuringTheOpeningLeavesAClosedPanel) {
    StartAt(1);
    Click(0);
    // Two frames leave the opening unfinished, so the next level start has to drop a running
    // queue.
    Run(0.1f);
    StartAt(2);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->GetShowQueue(), nullptr);
    Run(1.0f);
    Click(0);
    Run(0.1f);
    // The second half interrupts a closing instead. The second of frames after the start gives any
    // leftover step time to act, and the profession must still be -1.
    panel->HidePanel();
    StartAt(3);
    Run(1.0f);
    EXPECT_EQ(panel->GetOpenProfession(), -1);
}

TEST_F(GameCraftManagerTest, AnItemsCountOutOfRangeIsCutOrReadAsNone) {
    QVX::CValuesStore values;
    // Keys number recipes from 1 and the vectors from 0, so craft_1 is read back as recipes[0]. A
    // count of -3 gives no ingredients and 40 is cut to kMaxIngredients, with one error line for
    // the pair.
    values.SetInt("profession_0_craft_1_items_count", -3);
    values.SetInt("profession_0_craft_2_items_count", 40);
    testing::internal::CaptureStdout();
    const std::vector<SCraftProfession> read = CCraftRecipes::Read(values, 1, 2, "test");
    EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), 1u);
    EXPECT_TRUE(read[0].recipes[0].ingredients.empty());
    EXPECT_EQ(read[0].recipes[1].ingredients.size(), size_t(CCraftRecipes::kMaxIngredients));
    // No result count was set, so it defaults to 1.
    EXPECT_EQ(read[0].recipes[1].resultCount, 1);
}

// ---- what a craft records in the profile, by "morvane_version" ----

class CraftProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    // Keeps every call in order, so a potion recorded twice would show up as two entries.
    void SetCraftPotionComplete(int index) override { potions.push_back(index); }
    std::map<std::string, int> trophies;
    std::vector<int> potions;
};

// Three professions of two recipes, each wood from one food, and a button for each profession.
std::string ThreeProfessions() {
    std::string out = "<elements>";
    for (int p = 0; p < 3; ++p)
        for (int r = 1; r <= 2; ++r) {
            // The key counts recipes from 1, while SCraftVersionCase::recipe counts from 0: recipe
            // 1 in a case is craft_2 here.
            const std::string key = "profession_" + std::to_string(p) + "_craft_" + std::to_string(r);
            out += "<element id=\"" + key + "_result\" type=\"string\" value=\"wood\"/>"
                   "<element id=\"" + key + "_unlock_level\" type=\"int\" value=\"1\"/>"
                   "<element id=\"" + key + "_items_count\" type=\"int\" value=\"1\"/>"
                   "<element id=\"" + key + "_item_1\" type=\"string\" value=\"food\"/>"
                   "<element id=\"" + key + "_item_1_count\" type=\"int\" value=\"1\"/>";
        }
    return out + "</elements>";
}

// One craft under one configuration and what it must record. The potions are the expected recipe
// indices from 0, empty when none may be recorded, and trophy26 is the expected total progress.
struct SCraftVersionCase {
    const char* name;
    int version;
    int trophyProfession;  // "trophy_profession_id"
    int profession;
    int recipe;  // from 0
    std::vector<int> potions;
    int trophy26;
};
// Makes a failing case print its name in place of the raw bytes of the struct.
void PrintTo(const SCraftVersionCase& c, std::ostream* os) { *os << c.name; }

class CraftVersionTest : public GameCraftManagerTest, public testing::WithParamInterface<SCraftVersionCase> {};

// Version 1 brews its potions in profession 0; later versions in "trophy_profession_id"; only
// version 3 counts the second recipe of profession 2 for trophy 26.
TEST_P(CraftVersionTest, TheVersionDecidesThePotionProfessionAndTheTailorsTrophy) {
    const SCraftVersionCase& c = GetParam();
    std::string layout = kScene;
    // The base scene has buttons for two professions only, so a third with tag 112 goes in ahead
    // of this one. The text must match kScene exactly: if it is not found, insert throws
    // std::out_of_range.
    const std::string secondButton = R"(<object type="button" tag="111")";
    layout.insert(layout.find(secondButton),
                  R"(<object type="button" tag="112" anchor="HS_UR" hot_spot="HS_UR" x="-10" y="680" width="40" height="40" layer="7"><object type="particle" tag="0"/></object>)");
    fs.files[CSceneDuskmoor::kLayoutPath] = layout;
    fs.files[CCraftRecipes::kFile] = ThreeProfessions();
    // The counts must match the recipe file above, and all configuration has to be in place before
    // StartAt resets the panel.
    Config().SetInt(CCraftRecipes::kProfessionsKey, 3);
    Config().SetInt(CCraftRecipes::kRecipesKey, 2);
    Config().SetInt("morvane_version", c.version);
    Config().SetInt("trophy_profession_id", c.trophyProfession);
    auto owned = std::make_unique<CraftProfile>();
    // Ownership moves to the players manager on the next line, so a plain pointer is kept for
    // reading the records afterwards.
    CraftProfile* profile = owned.get();
    m_app.GetPlayers().SetPlayers({}, std::move(owned));
    StartAt(1);
    Stock().Add(E_RESOURCE_FOOD, 5);
    // Click would hand a null button to the panel if the inserted layout were wrong, so the test
    // stops here instead.
    ASSERT_NE(Profession(c.profession), nullptr);
    Click(c.profession);
    Craft(c.recipe);
    // One food is spent, 5 - 1 = 4. Several cases expect no records at all and would also pass if
    // the craft had never happened.
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 4) << "the craft was made";
    EXPECT_EQ(profile->potions, c.potions);
    // An id that never received progress is created with 0 by the map, which is what most cases
    // expect.
    EXPECT_EQ(profile->trophies["trophy_26"], c.trophy26);
}

// Cases are chosen in contrasting pairs. The same craft in profession 0 with 1 configured records
// potion 1 under version 1 and nothing under version 2. The second recipe of profession 2 records
// potion 1 under versions 3 and 4, but adds to the trophy only under 3. The first recipe there,
// with 0 configured, records neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, CraftVersionTest,
    testing::Values(SCraftVersionCase{"v1_profession_0", 1, 1, 0, 1, {1}, 0},
                    SCraftVersionCase{"v2_profession_0_not_the_configured", 2, 1, 0, 1, {}, 0},
                    SCraftVersionCase{"v2_configured_profession", 2, 1, 1, 0, {0}, 0},
                    SCraftVersionCase{"v3_tailors_second_recipe", 3, 2, 2, 1, {1}, 1},
                    SCraftVersionCase{"v3_tailors_first_recipe", 3, 0, 2, 0, {}, 0},
                    SCraftVersionCase{"v4_tailors_second_recipe", 4, 2, 2, 1, {1}, 0}),
    [](const testing::TestParamInfo<SCraftVersionCase>& info) { return std::string(info.param.name); });

}  // namespace
