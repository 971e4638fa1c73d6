// The craft window: readiness of its rows, where a crafted item flies, the strip's compaction
// after a craft, resource results, and the rows and places its layout has room for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CraftTestSupport.h"
#include "OutputLines.h"
#include "gameplay/CraftWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Two tabs, three rows of two places, a strip of three slots, the close button and the flights.
std::string Layout() {
    std::string out = R"(<window width="700" height="500"><object type="button" tag="1600"/><object type="button" tag="1601"/>)";
    // Rows stand 120 apart, at y 60, 180 and 300. A row's parts are told apart by tag alone: base
    // plus row for its text, result and button, and 1100 + 2 * row + place for its ingredient
    // places, so row 2 uses 1104 and 1105.
    for (int r = 0; r < 3; ++r) {
        out += "<object type=\"container\" x=\"10\" y=\"" + std::to_string(60 + 120 * r) + "\">";
        out += "<object type=\"text\" tag=\"" + std::to_string(1800 + r) + "\"/>";
        out += "<object type=\"container\" tag=\"" + std::to_string(1500 + r) + "\" x=\"40\" y=\"30\"/>";
        // Tags 0 and 1 repeat inside each place, so they are only unique when looked up from the
        // place itself, without recursion, as CountText does.
        for (int k = 0; k < 2; ++k)
            out += "<object type=\"container\" tag=\"" + std::to_string(1100 + r * 2 + k) +
                   "\"><object type=\"container\" tag=\"0\"/><object type=\"text\" tag=\"1\"/></object>";
        out += "<object type=\"button\" tag=\"" + std::to_string(100 + r) + "\"/></object>";
    }
    // Three slots match the inventory_items_count of the recipe file.
    for (int i = 0; i < 3; ++i)
        out += "<object type=\"container\" tag=\"" + std::to_string(1000 + i) + "\" x=\"" + std::to_string(100 + 80 * i) +
               "\" y=\"450\"/>";
    // The close button's tag 103 follows directly on the row buttons 100 to 102, so this layout
    // has no free tag for a fourth row.
    return out + R"(<object type="button" tag="103"/><object type="container" tag="200"/></window>)";
}

// Holds a level 1 scene with the window as its child. Tests change the stock and inventory through
// the scene, then call the window and read its rows and slots back.
class CraftWindowTest : public craft_test::CraftTest {
protected:
    // The layout file and the number of places must be set before the window is made, and the
    // scene must exist because MakeWindow adds the window to it.
    void SetUp() override {
        CraftTest::SetUp();
        fs.files[CCraftWindow::kLayoutPath] = Layout();
        Config().SetInt(CCraftWindow::kPlacesKey, 2);
        scene = MakeScene(1);
        window = MakeWindow();
    }
    // Leaves the window member alone. A test that changes the recipes or the configuration calls
    // this again for a second window, and has to assign the result itself if Slot, CountText and
    // Flights should look at that one.
    CCraftWindow* MakeWindow() {
        CCraftWindow* made_ = CCraftWindow::Create();
        made.push_back(made_);
        scene->AddChild(made_);
        scene->ApplyPendingChanges();
        return made_;
    }
    // Advances in steps of at most 0.05 seconds, the last one shorter: Run(0.12f) makes frames of
    // 0.05, 0.05 and 0.02. The 1e-4 limit keeps float residue from adding one more, almost empty
    // frame.
    void Run(float seconds) {
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(scene, std::min(seconds, 0.05f));
    }
    CInventory& Items() { return scene->GetInventory(); }
    CGameResources& Stock() { return scene->GetResources(); }
    const SCraftSlot& Slot(int i) const { return window->GetSlots()[size_t(i)]; }
    // The place is used without a null check, so ask only for rows and places the layout has.
    ui::CTextWidget* CountText(int row, int place) const {
        return dynamic_cast<ui::CTextWidget*>(window->GetIngredientSlot(row, place)->GetChildByTag(1, false));
    }
    // Tests that expect a finished flight to be gone apply the scene's pending changes before
    // counting.
    size_t Flights() const { return window->GetFlightLayer()->GetChildren().size(); }

    CSceneDuskmoor* scene = nullptr;
    CCraftWindow* window = nullptr;
};

// The first two stock values are food and wood. Rope takes 2 wood and 1 feather, so row 0 is
// ready, while row 1 wants 3 food and finds none.
TEST_F(CraftWindowTest, ARowIsReadyWithGreenCountsOnlyWhileEveryIngredientIsThere) {
    Stock().Init(0, 2, 0, 0, 0);
    Items().AddItem("feather", 1);
    window->OnShow();
    EXPECT_EQ(window->GetSelectedProfession(), 0);
    EXPECT_TRUE(window->IsRowReady(0));
    EXPECT_EQ(CountText(0, 0)->GetColor(), QVX::Color(CCraftWindow::kEnoughColor));
    EXPECT_EQ(QVX::Utf16ToUtf8(CountText(0, 0)->GetText()), "2");
    EXPECT_FALSE(window->IsRowReady(1));
    // GetItem takes the feather out. Only the second count may then change colour, as the 2 wood
    // are still there, but one missing ingredient is enough to make the whole row unready.
    Items().GetItem("feather", 1);
    window->RefreshReady();
    EXPECT_FALSE(window->IsRowReady(0));
    EXPECT_EQ(CountText(0, 0)->GetColor(), QVX::Color(CCraftWindow::kEnoughColor));
    EXPECT_EQ(CountText(0, 1)->GetColor(), QVX::Color(CCraftWindow::kNotEnoughColor));
}

// The ids held before the feathers are added, and the slot the rope should fly to, or -1 when no
// flight is expected.
struct SFlightCase {
    std::string name;
    std::vector<std::string> held;
    int target;
};
// Found by GoogleTest through the argument's type, so a failure prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const SFlightCase& c, std::ostream* os) { *os << c.name; }

class CraftWindowFlightTest : public CraftWindowTest, public testing::WithParamInterface<SFlightCase> {};

TEST_P(CraftWindowFlightTest, TheCraftedItemFliesToItsSlotOrTheFirstFreeOne) {
    const SFlightCase& c = GetParam();
    Stock().Init(0, 2, 0, 0, 0);
    for (const std::string& id : c.held) Items().AddItem(id, 1);
    // Added last, so the feathers take the slot after the held items. One is spent on the rope and
    // four remain, which keeps that slot taken and the strip from moving up during the test.
    Items().AddItem("feather", 5);
    window->OnShow();
    window->Craft(0);
    // The rope is in the inventory as soon as Craft returns, with or without a flight: SameId ends
    // with 2, the other cases with 1.
    EXPECT_EQ(Items().GetItemCount("rope"), 1 + int(std::count(c.held.begin(), c.held.end(), "rope")));
    if (c.target < 0) {
        EXPECT_EQ(Flights(), 0u);
        return;
    }
    EXPECT_EQ(Flights(), 1u);
    // The slot carries the id from the start of the flight. Its picture is checked only after the
    // flight has ended.
    EXPECT_EQ(Slot(c.target).itemId, "rope");
    Run(1.2f);
    scene->ApplyPendingChanges();
    EXPECT_EQ(Flights(), 0u);
    EXPECT_EQ(Slot(c.target).image->GetTexturePath(), "images/hud/tools/rope_big.png");
    EXPECT_TRUE(Slot(c.target).image->IsVisible());
}

// NoneYet has feathers in slot 0, so slot 1 is free. SameId has sand, rope, feathers and reuses
// slot 1. FirstFree has sand and feathers, leaving slot 2. AllTaken fills all three. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, CraftWindowFlightTest,
                         testing::Values(SFlightCase{"NoneYet", {}, 1}, SFlightCase{"SameId", {"sand", "rope"}, 1},
                                         SFlightCase{"FirstFree", {"sand"}, 2},
                                         SFlightCase{"AllTaken", {"sand", "berry"}, -1}),
                         [](const testing::TestParamInfo<SFlightCase>& info) { return info.param.name; });

TEST_F(CraftWindowTest, SpendingTheLastUnitMovesTheItemsBehindUpWithFades) {
    // Profession 1's sand takes a stone; this recipe book makes it take the first item instead.
    fs.files[CCraftRecipes::kFile] = R"(<elements>
      <element id="profession_0_craft_1_result" type="string" value="stone"/>
      <element id="profession_0_craft_1_items_count" type="int" value="1"/>
      <element id="profession_0_craft_1_item_1" type="string" value="berry"/>
      <element id="profession_0_craft_1_item_1_count" type="int" value="1"/>
      <element id="inventory_items_count" type="int" value="3"/>
    </elements>)";
    // A new manager, so that nothing loaded for the window of SetUp stands in for the replaced
    // recipe file. The assignment destroys the old one, and services.cache has to be pointed at
    // the new one before anything uses it.
    cache = std::make_unique<QVX::CResourceManager>(fs, &textures);
    services.cache = cache.get();
    window = MakeWindow();
    Items().AddItem("berry", 1);
    Items().AddItem("sand", 1);
    Items().AddItem("rope", 2);
    window->OnShow();
    ASSERT_EQ(Slot(0).itemId, "berry");
    window->Craft(0);
    // The ids move up within Craft itself; only the pictures take time to follow.
    EXPECT_EQ(Slot(0).itemId, "sand");
    EXPECT_EQ(Slot(1).itemId, "rope");
    EXPECT_EQ(Slot(2).itemId, "");
    // The recipe gives no result count, and one stone is made.
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_STONE), 1);
    // The old places fade out first, then the new ones fade in.
    Run(0.3f);
    EXPECT_LT(Slot(1).image->GetColor().GetA(), 255);
    Run(0.5f);
    EXPECT_EQ(Slot(0).image->GetTexturePath(), "images/hud/tools/sand_big.png");
    EXPECT_EQ(Slot(1).image->GetTexturePath(), "images/hud/tools/rope_big.png");
    EXPECT_EQ(Slot(0).image->GetColor().GetA(), 255);
    EXPECT_TRUE(Slot(0).image->IsVisible());
}

// Wood costs 3 food and yields 4, so 5 food become 2. The rope afterwards is the counterpart: an
// item result does run the function stored under its id in g_Array.
TEST_F(CraftWindowTest, AResourceResultAddsToTheStockAndRunsNoHook) {
    Stock().Init(5, 0, 0, 0, 0);
    Lua("g_Array['wood'] = function() hooked = true end g_Array['rope'] = function() roped = true end");
    window->OnShow();
    window->Craft(1);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_WOOD), 4);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 2);
    EXPECT_EQ(Lua("print(hooked)"), "nil\n");
    EXPECT_EQ(Flights(), 0u);
    Stock().Init(0, 2, 0, 0, 0);
    Items().AddItem("feather", 1);
    window->Craft(0);
    EXPECT_EQ(Lua("print(roped)"), "true\n");
}

// Five rows would need button tags 100 to 104, but 103 is the close button's. The rows end at
// three, while the profession keeps all five recipes.
TEST_F(CraftWindowTest, RowsPastTheCloseButtonsTagAreLeftOutWithOneReport) {
    Config().SetInt(CCraftRecipes::kRecipesKey, 5);
    // The report is printed while the window is made, so the capture starts before that.
    // GoogleTest allows one stdout capture at a time, so Lua must not be called until this one is
    // read.
    testing::internal::CaptureStdout();
    CCraftWindow* wide = MakeWindow();
    EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), 1u);
    EXPECT_EQ(wide->GetRowCount(), 3u);
    EXPECT_EQ(wide->GetProfessions()[0].recipes.size(), 5u);
    wide->OnShow();
    // Recipes 3 and 4 have no row. Nothing is checked after these calls; they only have to return.
    wide->Craft(3);
    wide->Craft(4);
}

TEST_F(CraftWindowTest, IngredientsBeyondThePlacesCountWithoutASlot) {
    Config().SetInt(CCraftWindow::kPlacesKey, 1);
    CCraftWindow* narrow = MakeWindow();
    Stock().Init(0, 2, 0, 0, 0);
    narrow->OnShow();
    EXPECT_EQ(narrow->GetIngredientSlot(0, 1), nullptr);
    // The feathers have no place, yet the rope waits for them.
    EXPECT_FALSE(narrow->IsRowReady(0));
    Items().AddItem("feather", 1);
    narrow->RefreshReady();
    EXPECT_TRUE(narrow->IsRowReady(0));
}

// Four items remain for three slots once the first is taken, so the last slot is filled from
// behind the strip and does not become free.
TEST_F(CraftWindowTest, CompactionStopsAtTheLastSlot) {
    for (const char* id : {"a", "b", "c", "d", "e"}) Items().AddItem(id, 1);
    window->OnShow();
    Items().GetItem("a", 1);
    window->ShowInventory(false);
    EXPECT_EQ(Slot(0).itemId, "b");
    EXPECT_EQ(Slot(1).itemId, "c");
    EXPECT_FALSE(Slot(2).free);
}

TEST_F(CraftWindowTest, ALevelStartDuringAFlightFinishesItSafely) {
    Stock().Init(0, 4, 0, 0, 0);
    Items().AddItem("feather", 2);
    window->OnShow();
    window->Craft(0);
    Run(0.2f);
    ASSERT_EQ(Flights(), 1u);
    // The scene goes, the window outlives it and is reset in the next one.
    scene->RemoveChild(window);
    scene->Destroy();
    // Carries out the destruction now, so the window really goes on without its old scene.
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    // The scene was pushed before the window, so its entry comes first. Left in the list, it would
    // point to a destroyed widget.
    made.erase(made.begin());
    scene = MakeScene(2);
    // Reset before it joins the new scene. The second that follows gives anything left of the old
    // flight time to run.
    window->ResetForLevel();
    scene->AddChild(window);
    scene->ApplyPendingChanges();
    Run(1.0f);
    scene->ApplyPendingChanges();
    EXPECT_EQ(Flights(), 0u);
    EXPECT_TRUE(Slot(0).free);
    window->OnShow();
    window->Craft(0);
    Run(1.0f);
}

}  // namespace
