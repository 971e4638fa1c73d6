// The hover and message panel: its timing, its place on the canvas, its lines and their colours,
// and the refusal content of the order queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "core/InputManager.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Puts one panel under a plain root widget. Time passes only through Frame and Run on that root,
// so the panel's waits and fades advance by exactly the seconds a test asks for, as one of the
// root's children.
class InfoPanelTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: it registers the widget types and puts the cache,
        // strings and fonts into the services before the panel is created.
        HudTest::SetUp();
        root = Make("root");
        panel = CInfoPanel::Create();
        root->AddChild(panel);
    }
    // An object's description: a title and a gives line of two items.
    void FillDescription() {
        // Clearing first drops the items of an earlier fill, so the counts start at slot 0 however
        // often a test or a content callback calls this. The kinds survive a clear, so the caption
        // is set again before the items are added.
        panel->ClearLines();
        panel->SetTitle("resource_food");
        panel->SetLineCaption(0, IInfoPanelLines::kGivesLine, "");
        panel->AddLineItem(0, "food", 5, false);
        panel->AddLineItem(0, "wood", 2, false);
        // Items and captions are only placed and the backdrop only sized here; a fill without this
        // call would leave the sizes of the previous content.
        panel->Layout();
    }
    // The alpha of the panel's own colour is what the fades move: 0 is hidden and 255 is fully
    // shown.
    int Alpha() const { return panel->GetColor().GetA(); }
    std::string Shown(const QVX::stratum::ui::CTextWidget* text) const { return QVX::Utf16ToUtf8(text->GetText()); }

    CBaseWidget* root = nullptr;
    CInfoPanel* panel = nullptr;
};

// Walks the whole grid of lines and slots, since a widget that the layout lacks would come back as
// a null pointer and break the tests that read icons and counts unchecked. The packed comparison
// covers the channels of a colour at once. A new panel starts with alpha 0.
TEST_F(InfoPanelTest, LayoutGivesEveryPartAndTheValues) {
    ASSERT_NE(panel->GetBackdrop(), nullptr);
    ASSERT_NE(panel->GetTitle(), nullptr);
    ASSERT_NE(panel->GetMessage(), nullptr);
    for (int line = 0; line < CInfoPanel::kLineCount; ++line)
        for (int slot = 0; slot < CInfoPanel::kItemCount; ++slot) {
            EXPECT_NE(panel->GetIcon(line, slot), nullptr) << line << "/" << slot;
            EXPECT_NE(panel->GetCount(line, slot), nullptr) << line << "/" << slot;
        }
    EXPECT_EQ(panel->GetEnoughColor().packed, 0xFF9CE27Au);
    EXPECT_EQ(panel->GetNotEnoughColor().packed, 0xFFFF6A5Au);
    EXPECT_EQ(panel->GetMessageColor().packed, 0xFFFFF0C8u);
    EXPECT_FLOAT_EQ(panel->GetLineItemsSpacing(), 8.0f);
    EXPECT_EQ(Alpha(), 0);
}

// The show is stepped on both sides of the half second: after 0.45 s the content has not been
// asked for, after 0.65 s it has been filled once, and after 0.95 s the fade is complete. The
// content callback is dropped once the show is over, so a later show needs a new one.
TEST_F(InfoPanelTest, AHoverShowsAfterHalfASecondAndFadesIn) {
    int filled = 0;
    panel->SetContentCallback([&] {
        ++filled;
        FillDescription();
    });
    // The second argument false asks for the delayed show; true, as in the placement cases, shows
    // at once.
    panel->Show(Vector(0, 0, 0), false);
    Run(root, 0.45f);
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(Alpha(), 0);
    // The queue takes a frame a step.
    Run(root, 0.2f);
    EXPECT_EQ(filled, 1);
    Run(root, 0.3f);
    EXPECT_EQ(Alpha(), 255);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FALSE(panel->IsShowRunning());
    EXPECT_FALSE(panel->HasContentCallback());
    // The finished animation is gone, not left behind.
    root->ApplyPendingChanges();
    EXPECT_TRUE(panel->GetChildren().size() < 10u);
}

// A message skips the wait: one frame of 0.016 s is enough for its text to be set. It takes the
// place of the title, and the requested position is the mouse moved 20 down, here from (30, 40) to
// (30, 60).
TEST_F(InfoPanelTest, AMessageShowsAtOnceBelowTheMouse) {
    m_app.GetInput().SetMousePosition(30, 40, false);
    panel->ShowMessage("error_no_free_worker");
    Frame(root, 0.016f);
    EXPECT_EQ(Shown(panel->GetMessage()), Text("error_no_free_worker"));
    EXPECT_TRUE(panel->GetMessage()->IsVisible());
    EXPECT_FALSE(panel->GetTitle()->IsVisible());
    EXPECT_EQ(panel->GetRequestedPosition().x, 30.0f);
    EXPECT_EQ(panel->GetRequestedPosition().y, 60.0f);
    Run(root, 0.2f);
    EXPECT_EQ(Alpha(), 255);
    // A message has no lines, so the backdrop stays at its base height.
    EXPECT_FLOAT_EQ(panel->GetBackdrop()->GetSize().y, CInfoPanel::kBackdropBaseHeight);
}

// The hide comes 0.3 s into the wait, and the further second runs well past the moment the show
// would have fired. Neither the callback nor the fade may happen, and no show or hide may be left
// running that would disturb the next request.
TEST_F(InfoPanelTest, AHideBeforeTheWaitEndsCallsTheShowOff) {
    int filled = 0;
    panel->SetContentCallback([&] { ++filled; });
    panel->Show(Vector(0, 0, 0), false);
    Run(root, 0.3f);
    panel->Hide();
    Run(root, 1.0f);
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(panel->IsShowRunning());
    EXPECT_FALSE(panel->IsHideRunning());
}

// The second message arrives one 0.05 s step into the fade-out. If the hide went on beside the new
// show, the alpha would not stand at 255 with the new text after 0.3 s.
TEST_F(InfoPanelTest, AnImmediateShowCancelsARunningHide) {
    panel->ShowMessage("error_path_blocked");
    Run(root, 0.3f);
    panel->Hide();
    Frame(root, 0.05f);
    panel->ShowMessage("error_no_free_hero");
    Run(root, 0.3f);
    EXPECT_EQ(Alpha(), 255);
    EXPECT_EQ(Shown(panel->GetMessage()), Text("error_no_free_hero"));
}

// ---- placement ----

enum class ESide { None, Left, Right };

// One placement: the point asked for, the hot spot the panel should choose, the expected y of its
// centre, and the canvas side it should be stopped at. With None the x must stay exactly as
// requested.
struct PlaceCase {
    const char* name;
    Vector requested;
    int hotSpot;
    float y;
    ESide side;
};

// Found by GoogleTest through the argument's namespace, so a failure names the case instead of
// dumping the bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// The panel's centre lies 70 from the requested point, above it by default and below it when the
// room above is too small. At y = -300, hanging above would put the centre at -370, and half of
// the 130 high one-line backdrop would reach to -435, past the edge at -384; so it hangs below, at
// -230. Near the bottom, 380 still gives 310.
const PlaceCase kPlaceCases[] = {
    {"MiddleHangsAbove", Vector(0, 0, 0), CInfoPanel::kHotSpotAbove, -70.0f, ESide::None},
    {"NearTheTopHangsBelow", Vector(40, -300, 0), CInfoPanel::kHotSpotBelow, -230.0f, ESide::None},
    {"AtTheTopEdgeHangsBelow", Vector(0, -384, 0), CInfoPanel::kHotSpotBelow, -314.0f, ESide::None},
    {"NearTheBottomHangsAbove", Vector(0, 380, 0), CInfoPanel::kHotSpotAbove, 310.0f, ESide::None},
    {"PastTheLeftEdgeStopsAtIt", Vector(-510, 100, 0), CInfoPanel::kHotSpotAbove, 30.0f, ESide::Left},
    {"PastTheRightEdgeStopsAtIt", Vector(505, 100, 0), CInfoPanel::kHotSpotAbove, 30.0f, ESide::Right},
    {"TopLeftCornerBelowAndInside", Vector(-512, -384, 0), CInfoPanel::kHotSpotBelow, -314.0f, ESide::Left},
};

// Adds the table's parameter to the panel fixture, so every case starts with a new root and panel.
class InfoPanelPlaceCases : public InfoPanelTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(InfoPanelPlaceCases, PlacedByTheRoomAboveAndKeptInsideTheSides) {
    const PlaceCase& c = GetParam();
    // The content comes through the callback because the panel's size, which the placement depends
    // on, is known only after the lines are filled and laid out.
    panel->SetContentCallback([this] { FillDescription(); });
    panel->Show(c.requested, true);
    Frame(root, 0.016f);
    const float w = panel->GetSize().x;
    // The side cases need a panel wide enough to cross the edge. With a half width above 50, a
    // request at x = -510 would reach beyond -560 and must be moved in; a panel of almost no width
    // would fit at -510 untouched.
    ASSERT_GT(w, 100.0f);
    EXPECT_EQ(panel->GetHotSpotType(), c.hotSpot);
    EXPECT_FLOAT_EQ(panel->GetPosition().y, c.y);
    const float x = panel->GetPosition().x;
    // The position is the centre, so half the width is taken off on either side. The canvas runs
    // from -512 to 512, and the small tolerance absorbs float rounding.
    EXPECT_GE(x - w / 2.0f, -512.0f - 1e-3f);
    EXPECT_LE(x + w / 2.0f, 512.0f + 1e-3f);
    switch (c.side) {
        case ESide::None: EXPECT_FLOAT_EQ(x, c.requested.x); break;
        case ESide::Left: EXPECT_FLOAT_EQ(x - w / 2.0f, -512.0f); break;
        case ESide::Right: EXPECT_FLOAT_EQ(x + w / 2.0f, 512.0f); break;
    }
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(InfoPanel, InfoPanelPlaceCases, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// ---- lines ----

TEST_F(InfoPanelTest, ATextLineWithoutItemsStaysAndEmptyLinesHide) {
    panel->ClearLines();
    panel->SetTitle("resource_food");
    panel->SetLineCaption(0, IInfoPanelLines::kNeedLine, "");
    panel->SetLineCaption(1, IInfoPanelLines::kTextLine, "info_resource_food");
    panel->SetLineCaption(2, IInfoPanelLines::kGivesLine, "");
    panel->AddLineItem(2, "food", 5, false);
    panel->Layout();

    EXPECT_FALSE(panel->GetCaption(0)->IsVisible());
    EXPECT_TRUE(panel->GetCaption(1)->IsVisible());
    EXPECT_EQ(Shown(panel->GetCaption(1)), Text("info_resource_food"));
    // A text line takes the colour of messages, not one of the two stock colours used by the other
    // captions.
    EXPECT_EQ(panel->GetCaption(1)->GetOwnColor().packed, panel->GetMessageColor().packed);
    EXPECT_TRUE(panel->GetCaption(2)->IsVisible());
    EXPECT_EQ(Shown(panel->GetCaption(2)), Text("info_panel_gives"));
    // Two visible lines.
    EXPECT_FLOAT_EQ(panel->GetBackdrop()->GetSize().y, 165.0f);
    EXPECT_FLOAT_EQ(panel->GetSize().y, 165.0f);
    EXPECT_TRUE(panel->GetTitle()->IsVisible());
    EXPECT_FALSE(panel->GetMessage()->IsVisible());
    EXPECT_EQ(panel->GetBackdrop()->GetOwnColor().GetA(), 200);
}

TEST_F(InfoPanelTest, ItemsFollowTheirCaptionAndTheBackdropHoldsThem) {
    // Two items on one line give the order caption, icon, count, icon, count. Gaps are measured
    // from the real widget sizes, so the checks hold whatever widths the fonts produce.
    FillDescription();
    const auto* caption = panel->GetCaption(0);
    const auto* first = panel->GetIcon(0, 0);
    const auto* second = panel->GetIcon(0, 1);
    EXPECT_EQ(first->GetTexturePath(), "images/hud/tools/food.png");
    EXPECT_EQ(second->GetTexturePath(), "images/hud/tools/wood.png");
    EXPECT_EQ(Shown(panel->GetCount(0, 0)), "x5");
    EXPECT_EQ(Shown(panel->GetCount(0, 1)), "x2");
    EXPECT_FALSE(panel->GetIcon(0, 2)->IsVisible());
    // World positions put the caption and the icons into one coordinate system. Unlike the panel,
    // these widgets have their position at the left edge, so adding the width gives the right end.
    const float captionRight = caption->GetGlobalTransform().GetWorldTransform().position.x + caption->GetSize().x;
    const float firstLeft = first->GetGlobalTransform().GetWorldTransform().position.x;
    const float secondLeft = second->GetGlobalTransform().GetWorldTransform().position.x;
    EXPECT_NEAR(firstLeft - captionRight, 10.0f, 1.0f);
    EXPECT_GT(secondLeft, firstLeft + first->GetSize().x + panel->GetCount(0, 0)->GetSize().x);
    // The line's right end plus the margin.
    const float lineWidth = secondLeft + second->GetSize().x + 2.0f + panel->GetCount(0, 1)->GetSize().x + 8.0f -
                            caption->GetGlobalTransform().GetWorldTransform().position.x;
    // The wider of line and title decides, plus 48 for the margins of both sides together. The
    // line's width includes the 2 between an icon and its count and the 8 of spacing after the
    // last count.
    EXPECT_NEAR(panel->GetBackdrop()->GetSize().x, std::max(lineWidth, panel->GetTitle()->GetSize().x) + 48.0f, 1.5f);
    EXPECT_FLOAT_EQ(panel->GetBackdrop()->GetSize().y, 130.0f);
}

// The kind outlives the clear, so a line that was a gives line still reports that kind with no
// items and nothing visible.
TEST_F(InfoPanelTest, ClearLinesHidesEverythingButKeepsTheKinds) {
    FillDescription();
    panel->ClearLines();
    EXPECT_EQ(panel->GetLineItemCount(0), 0);
    EXPECT_EQ(panel->GetLineKind(0), IInfoPanelLines::kGivesLine);
    EXPECT_FALSE(panel->GetCaption(0)->IsVisible());
    EXPECT_FALSE(panel->GetIcon(0, 0)->IsVisible());
    EXPECT_FALSE(panel->GetCount(0, 0)->IsVisible());
}

TEST_F(InfoPanelTest, ASixthItemAndLinesOutsideTheFiveAreIgnored) {
    panel->ClearLines();
    panel->SetLineCaption(0, IInfoPanelLines::kNeedLine, "");
    // Seven items are offered with the counts 1 to 7. The first five fill the slots and the rest
    // are dropped, so the last slot still reads x5 and not x7.
    for (int i = 0; i < 7; ++i) panel->AddLineItem(0, "stone", i + 1, true);
    // Indexes 5 and -1 are the nearest ones outside the range on either side. They must change
    // nothing, which the loop over the other lines confirms.
    panel->SetLineCaption(5, IInfoPanelLines::kNeedLine, "");
    panel->SetLineCaption(-1, IInfoPanelLines::kNeedLine, "");
    panel->AddLineItem(5, "stone", 1, true);
    panel->AddLineItem(-1, "stone", 1, true);
    panel->Layout();
    EXPECT_EQ(panel->GetLineItemCount(0), 5);
    EXPECT_EQ(Shown(panel->GetCount(0, 4)), "x5");
    for (int line = 1; line < CInfoPanel::kLineCount; ++line) EXPECT_EQ(panel->GetLineItemCount(line), 0) << line;
}

// Seven missing items meet five slots: the list's order decides, so gold is the last one shown and
// the two inventory items are left out. The counts take the short colour because the refusal
// passes its items as lacking.
TEST_F(InfoPanelTest, ARefusalListsItsFirstFiveMissingItemsAsLacking) {
    const MissingList missing = {{"food", 1}, {"wood", 2}, {"stone", 3}, {"iron", 4},
                                 {"gold", 5}, {"inventory:rope", 6}, {"inventory:berry", 7}};
    CGameActionManager::ShowNeeds(*panel, missing);
    EXPECT_EQ(Shown(panel->GetTitle()), Text("error_not_enough_resources"));
    EXPECT_TRUE(panel->GetCaption(0)->IsVisible());
    EXPECT_EQ(Shown(panel->GetCaption(0)), Text("info_panel_need"));
    EXPECT_EQ(panel->GetLineItemCount(0), 5);
    EXPECT_EQ(panel->GetIcon(0, 4)->GetTexturePath(), "images/hud/tools/gold.png");
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(panel->GetCount(0, slot)->GetOwnColor().packed, panel->GetNotEnoughColor().packed) << slot;
    EXPECT_FLOAT_EQ(panel->GetBackdrop()->GetSize().y, 130.0f);
}

// An item id and the picture its slot should show afterwards.
struct IconCase {
    const char* name;
    const char* item;
    const char* icon;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

// An inventory item is named by what follows the colon, a booster by what follows its first eight
// characters. Ids that name no picture leave the slot as it was, which in a new panel is the
// layout's food icon.
const IconCase kIconCases[] = {
    {"Resource", "iron", "images/hud/tools/iron.png"},
    {"InventoryItem", "inventory:berry", "images/hud/tools/berry.png"},
    {"BoosterByItsName", "booster_shoes", "images/hud/tools/shoes.png"},
    // Too short to name one: the icon stays.
    {"ShortBoosterKeepsTheIcon", "booster", "images/hud/tools/food.png"},
    {"BoosterOfEightKeepsTheIcon", "booster_", "images/hud/tools/food.png"},
    {"OtherKeepsTheIcon", "whatever", "images/hud/tools/food.png"},
};

class InfoPanelIconCases : public InfoPanelTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(InfoPanelIconCases, TheIconFollowsTheItemId) {
    const IconCase& c = GetParam();
    panel->ClearLines();
    panel->SetLineCaption(0, CInfoPanel::kStockLine, "");
    // No Layout call follows: adding the item sets the picture and makes it visible at once.
    panel->AddLineItem(0, c.item, 1, false);
    EXPECT_EQ(panel->GetIcon(0, 0)->GetTexturePath(), c.icon);
    EXPECT_TRUE(panel->GetIcon(0, 0)->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(InfoPanel, InfoPanelIconCases, ::testing::ValuesIn(kIconCases),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.name; });

// The amount held, the count asked for, the lacking flag and the line's kind, with the colour they
// should lead to. The held amount goes both to the food in stock and to the berries in the
// inventory.
struct ColourCase {
    const char* name;
    const char* item;
    int held;
    int count;
    bool lacking;
    int kind;
    bool enough;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

// Need and repair lines compare the stock with the count, and an equal amount is enough: 5 of 5
// passes, 4 of 5 does not. On a need line the lacking flag overrules the stock, so 3 held of 2
// still shows short. Gives, stock and will-give lines do not look at the stock, and an unknown
// item counts as held.
const ColourCase kColourCases[] = {
    {"StockHoldsTheResource", "food", 5, 5, false, IInfoPanelLines::kNeedLine, true},
    {"StockShortOfTheResource", "food", 4, 5, false, IInfoPanelLines::kNeedLine, false},
    {"InventoryHoldsTheItem", "inventory:berry", 3, 2, false, IInfoPanelLines::kNeedLine, true},
    {"InventoryShortOfTheItem", "inventory:berry", 1, 2, false, IInfoPanelLines::kNeedLine, false},
    {"LackingEvenWhenHeld", "inventory:berry", 3, 2, true, IInfoPanelLines::kNeedLine, false},
    {"GivesLineIsAlwaysEnough", "food", 0, 5, false, IInfoPanelLines::kGivesLine, true},
    {"StockLineIsAlwaysEnough", "food", 0, 5, false, CInfoPanel::kStockLine, true},
    {"WillGiveLineIsAlwaysEnough", "food", 0, 5, false, CInfoPanel::kWillGiveLine, true},
    {"RepairLineCountsTheStock", "food", 0, 5, false, CInfoPanel::kRepairLine, false},
    {"UnknownItemCountsAsHeld", "whatever", 0, 5, false, IInfoPanelLines::kNeedLine, true},
};

class InfoPanelColourCases : public InfoPanelTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(InfoPanelColourCases, TheCountShowsWhetherEnoughIsThere) {
    const ColourCase& c = GetParam();
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    scene->SetLevelId(1);
    // The stock has to be filled before the item is added, since the count's colour is settled in
    // AddLineItem and no Layout follows.
    scene->GetResources().Init(c.held, 0, 0, 0, 0);
    scene->GetInventory().AddItem("berry", c.held);
    panel->ClearLines();
    panel->SetLineCaption(0, c.kind, "");
    panel->AddLineItem(0, c.item, c.count, c.lacking);
    const QVX::Color expected = c.enough ? panel->GetEnoughColor() : panel->GetNotEnoughColor();
    EXPECT_EQ(panel->GetCount(0, 0)->GetOwnColor().packed, expected.packed);
}

INSTANTIATE_TEST_SUITE_P(InfoPanel, InfoPanelColourCases, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST_F(InfoPanelTest, CaptionsTakeTheirKindsTextAndColour) {
    // The kinds are written as plain numbers so that a renumbered constant shows up here. Need,
    // broken and repair captions take the short colour, the others the enough colour.
    const struct {
        int kind;
        const char* text;
        bool enough;
    } kinds[] = {{0, "info_panel_need", false},
                 {1, "game_object_description_stock", true},
                 {2, "info_panel_gives", true},
                 {3, "game_object_description_broken", false},
                 {4, "game_object_description_repair", false},
                 {5, "game_object_description_will_give", true},
                 {6, "game_object_description_upgrade", true}};
    for (const auto& k : kinds) {
        // The text argument counts only for a text line; these kinds bring their own string, so
        // "ignored" must not appear.
        panel->SetLineCaption(1, k.kind, "ignored");
        EXPECT_EQ(Shown(panel->GetCaption(1)), Text(k.text)) << k.kind;
        // A missing string would give the same fallback text on both sides of the comparison above
        // and pass it, so the fallback is ruled out separately.
        EXPECT_NE(Text(k.text), "default_text") << k.text;
        EXPECT_EQ(panel->GetCaption(1)->GetOwnColor().packed,
                  (k.enough ? panel->GetEnoughColor() : panel->GetNotEnoughColor()).packed)
            << k.kind;
    }
    // Any other kind is only stored.
    panel->ClearLines();
    // The clear has hidden the caption, and an unknown kind must not bring it back although the
    // number itself is kept.
    panel->SetLineCaption(1, 9, "ignored");
    EXPECT_EQ(panel->GetLineKind(1), 9);
    EXPECT_FALSE(panel->GetCaption(1)->IsVisible());
}

// A message is on show first, so that the panel has something to hide. The owner goes 0.2 s into
// the wait, and by 0.8 s the show would have fired. The callback must be gone by then, because
// what it refers to may have died with its owner.
TEST_F(InfoPanelTest, AContentCallbackOfAReleasedOwnerNeverRuns) {
    CBaseWidget* owner = Make("owner");
    int filled = 0;
    panel->ShowMessage("error_path_blocked");
    Run(root, 0.3f);
    panel->SetContentCallback([&] { ++filled; }, owner);
    panel->Show(Vector(0, 0, 0), false);
    Run(root, 0.2f);
    owner->Destroy();
    Run(root, 0.6f);
    EXPECT_EQ(filled, 0);
    EXPECT_FALSE(panel->HasContentCallback());
    // Nothing of the gone owner stays on show.
    EXPECT_EQ(Alpha(), 0);
}

}  // namespace
