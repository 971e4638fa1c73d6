// The inventory bar over the sample HUD's slots: what a slot shows as its count changes, where
// slots slide in, out and up, and what bad calls and broken layouts do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "OutputLines.h"
#include "core/StringUtils.h"
#include "gameplay/GameInventoryManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using Bar = CGameInventoryManager;

namespace {

// The fixture loads the layout in SetUp but leaves making the bar to Init(), so a test can damage
// the layout first and then see what the bar makes of it. Slots are addressed by their index in
// the bar's item list, which matches the layout's order without gaps only while no slot is left
// out.
class GameInventoryManagerTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        hud = Make("hud");
        hud->LoadFromXML(CSceneDuskmoor::kLayoutPath);
        layer = hud->GetChildByTag(Bar::kAnimationLayerTag, false);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works with a
        // null layer.
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        // The bar goes before the base fixture tears down the widgets its items refer to.
        // Resetting a bar that a test has already dropped does nothing.
        bar.reset();
        HudTest::TearDown();
    }
    std::string Init() {
        // gtest allows one stdout capture at a time, so Init() must not be called while a test is
        // capturing by itself. The returned text is what ErrorLines() filters for reports.
        testing::internal::CaptureStdout();
        bar = std::make_unique<Bar>();
        bar->Init(hud);
        return testing::internal::GetCapturedStdout();
    }
    const Bar::SInventoryItem& Item(size_t i) const { return bar->GetItems().at(i); }
    // Get() gives null once the slot widget is destroyed, so the tests may read through this
    // pointer only while the layout is alive.
    QVX::stratum::ui::CImageWidget* Slot(size_t i) const { return Item(i).slot.Get(); }
    // The text is read whether or not it is visible, which lets a test follow the count behind the
    // infinite picture.
    std::string Count(size_t i) const { return QVX::Utf16ToUtf8(Item(i).countText.Get()->GetText()); }
    bool CountShown(size_t i) const { return Item(i).countText.Get()->IsVisible(); }
    void Animate(float seconds) { Run(hud, seconds); }
    // Each new item slid into its place.
    void AddSettled(const std::vector<std::string>& ids) {
        // The adds share one frame and their slides run together, so a single half second settles
        // them all however many ids are given.
        for (const std::string& id : ids) bar->AddItem(id, 1);
        Animate(0.5f);
    }
    size_t Queues() {
        // Additions and removals of children wait until they are applied, so both widgets are
        // flushed before counting. A result of 0 means no animation is left in the layer.
        hud->ApplyPendingChanges();
        layer->ApplyPendingChanges();
        return layer->GetChildren().size();
    }

    CBaseWidget* hud = nullptr;
    CBaseWidget* layer = nullptr;
    std::unique_ptr<Bar> bar;
};

TEST_F(GameInventoryManagerTest, InitFindsTheConfiguredSlotsHiddenAndMeasuresTheColumn) {
    EXPECT_TRUE(ErrorLines(Init()).empty());
    EXPECT_EQ(bar->GetConfiguredCount(), 6);
    ASSERT_EQ(bar->GetItems().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // Tags are consecutive: the six slots carry 120 to 125, and index i is tag 120 + i while
        // the layout is whole.
        EXPECT_EQ(Item(i).tag, Bar::kFirstSlotTag + int(i));
        EXPECT_TRUE(Item(i).free);
        EXPECT_FALSE(Slot(i)->IsVisible());
    }
    EXPECT_EQ(bar->GetFirstPosition(), Slot(0)->GetPosition());
    // The step is measured from the first two slots of the layout, so moving either of them there
    // moves the places of all later items.
    EXPECT_EQ(bar->GetStep(), Slot(1)->GetPosition() - Slot(0)->GetPosition());
    EXPECT_GT(bar->GetStep().y, 0.0f);
}

TEST_F(GameInventoryManagerTest, AGrownCountOf999ShowsTheInfinitePictureAndKeepsCountingInTheHiddenText) {
    Init();
    const std::string backdrop = Slot(0)->GetTexturePath();
    // One below the limit: the number is still shown.
    bar->AddItem("berry", 998);
    EXPECT_EQ(Count(0), "998");
    EXPECT_TRUE(CountShown(0));
    EXPECT_EQ(Item(0).icon.Get()->GetTexturePath(), "images/hud/tools/berry.png");
    // 998 + 1 = 999 reaches the limit by growth, so the backdrop gives way to the infinite picture
    // and the number is hidden, though its text is still written.
    bar->AddItem("berry", 1);
    EXPECT_EQ(Count(0), "999");
    EXPECT_FALSE(CountShown(0));
    EXPECT_EQ(Slot(0)->GetTexturePath(), Bar::kInfinitePicture);
    EXPECT_NE(Slot(0)->GetTexturePath(), backdrop);
    // 999 + 5 = 1004: the hidden text goes on as the real count instead of stopping at the limit.
    bar->AddItem("berry", 5);
    EXPECT_EQ(Count(0), "1004");
    EXPECT_FALSE(CountShown(0));
    // Each add plays one sound: the first fills a slot, the next two grow it.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{Bar::kNewSound, Bar::kIncreaseSound, Bar::kIncreaseSound}));
}

TEST_F(GameInventoryManagerTest, ANewItemOf1000ShowsItsNumber) {
    Init();
    const std::string backdrop = Slot(0)->GetTexturePath();
    // The limit is applied when a held item grows, not when a new one arrives, so even 1000 keeps
    // its number and the plain backdrop.
    bar->AddItem("feather", 1000);
    EXPECT_EQ(Count(0), "1000");
    EXPECT_TRUE(CountShown(0));
    EXPECT_EQ(Slot(0)->GetTexturePath(), backdrop);
}

TEST_F(GameInventoryManagerTest, ANewItemFadesInSlidingOneWidthLeftIntoThePlaceAfterThoseShown) {
    Init();
    // Berry takes place 0 and is at rest, so the rope is expected in place 1.
    AddSettled({"berry"});
    bar->AddItem("rope", 2);
    const Vector place = bar->GetPlace(1);
    // Checked before any frame has run: the slot starts one of its own widths to the right with
    // alpha 0, but already visible, because the fade works through the colour and not through
    // visibility.
    EXPECT_EQ(Slot(1)->GetPosition(), place + Vector(Slot(1)->GetSize().x, 0, 0));
    EXPECT_EQ(Slot(1)->GetColor().GetA(), 0);
    EXPECT_TRUE(Slot(1)->IsVisible());
    Animate(0.2f);
    EXPECT_GT(Slot(1)->GetPosition().x, place.x);
    EXPECT_GT(Slot(1)->GetColor().GetA(), 0);
    // 0.2 + 0.3 = 0.5 seconds in all. The position is compared without tolerance, so a slide has
    // to end on its place and not merely near it.
    Animate(0.3f);
    EXPECT_EQ(Slot(1)->GetPosition(), place);
    EXPECT_EQ(Slot(1)->GetColor().GetA(), 255);
    // The finished slides leave nothing behind.
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(GameInventoryManagerTest, TakingMoreThanTheCountWritesTheNegativeNumberAndTheSlotLeaves) {
    Init();
    bar->AddItem("sand", 3);
    Animate(0.5f);
    const Vector from = Slot(0)->GetPosition();
    bar->RemoveItem("sand", 5);
    // 3 - 5 = -2: the count is not held at zero, and the text is written before the slot goes. The
    // number is hidden at once so that it isn't seen during the fade.
    EXPECT_EQ(Count(0), "-2");
    EXPECT_FALSE(CountShown(0));
    // Leaving and free are two states. Until the slide out ends, the slot is neither on offer for
    // a new item nor counted as staying.
    EXPECT_TRUE(Item(0).leaving);
    EXPECT_FALSE(Item(0).free);
    // No sound on the way out.
    EXPECT_EQ(sounds.played, std::vector<std::string>{Bar::kNewSound});
    Animate(0.9f);
    EXPECT_TRUE(Item(0).free);
    EXPECT_FALSE(Item(0).leaving);
    // The way out mirrors the way in: one width to the right with alpha 0, which is where a new
    // item would start.
    EXPECT_EQ(Slot(0)->GetPosition(), from + Vector(Slot(0)->GetSize().x, 0, 0));
    EXPECT_EQ(Slot(0)->GetColor().GetA(), 0);
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(GameInventoryManagerTest, RemovingTheFirstOfThreeSlidesItOutWhileTheOthersMoveUpAndTheRelayoutFindsThemPlaced) {
    Init();
    AddSettled({"berry", "rope", "sand"});
    // A guard for the comparisons below, which make sense only if all three start at rest in their
    // places.
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(Slot(i)->GetPosition(), bar->GetPlace(i)) << i;
    const Vector a = Slot(0)->GetPosition();
    bar->RemoveItem("berry", 1);
    Animate(0.2f);
    // Together: A fades out and B and C are on their way up.
    EXPECT_LT(Slot(0)->GetColor().GetA(), 255);
    EXPECT_LT(Slot(1)->GetPosition().y, bar->GetPlace(1).y);
    EXPECT_LT(Slot(2)->GetPosition().y, bar->GetPlace(2).y);
    // At 0.45 seconds the others have arrived, while the leave of the first slot takes longer and
    // is over only after the next half second.
    Animate(0.25f);
    EXPECT_EQ(Slot(1)->GetPosition(), bar->GetPlace(0));
    EXPECT_EQ(Slot(2)->GetPosition(), bar->GetPlace(1));
    Animate(0.5f);
    EXPECT_TRUE(Item(0).free);
    EXPECT_GT(Slot(0)->GetPosition().x, a.x);
    // The leaving slot moves sideways only; its y stays that of the place it had.
    EXPECT_EQ(Slot(0)->GetPosition().y, a.y);
    // The re-layout at the leave's end had nothing to move.
    EXPECT_EQ(Queues(), 0u);
    EXPECT_EQ(Slot(1)->GetPosition(), bar->GetPlace(0));
    EXPECT_EQ(Slot(2)->GetPosition(), bar->GetPlace(1));
}

TEST_F(GameInventoryManagerTest, ASecondRemovalWhileLeavingRestartsTheLeaveAndTheNextRelayoutPutsTheOthersBack) {
    Init();
    AddSettled({"berry", "rope", "sand"});
    bar->RemoveItem("berry", 1);
    Animate(0.2f);
    // The lambda narrows the capture to the second removal, so nothing printed earlier can hide or
    // fake a report.
    const std::string output = [&] {
        testing::internal::CaptureStdout();
        bar->RemoveItem("berry", 1);
        return testing::internal::GetCapturedStdout();
    }();
    // A leaving slot still holds the item.
    EXPECT_TRUE(ErrorLines(output).empty());
    // 1 - 1 - 1 = -1: the second removal counts on in the slot that is already leaving.
    EXPECT_EQ(Count(0), "-1");
    EXPECT_TRUE(Item(0).leaving);
    // The first leave would have ended here; the restarted one has not.
    Animate(0.3f);
    // 0.5 seconds have passed since the first removal but only 0.3 since the second, and the leave
    // is timed from the second.
    EXPECT_TRUE(Item(0).leaving);
    // The others moved up twice, then the leave's end puts them back in their places.
    Animate(1.0f);
    EXPECT_TRUE(Item(0).free);
    EXPECT_FALSE(Item(0).leaving);
    EXPECT_EQ(Slot(1)->GetPosition().y, bar->GetPlace(0).y);
    EXPECT_EQ(Slot(2)->GetPosition().y, bar->GetPlace(1).y);
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(GameInventoryManagerTest, ANewItemInALowerSlotGoesLastUntilTheNextRelayoutSortsBySlot) {
    Init();
    AddSettled({"berry", "rope", "sand"});
    bar->RemoveItem("berry", 1);
    Animate(1.0f);
    ASSERT_TRUE(Item(0).free);
    // Slot 0 is free again and is the first one found, but rope and sand already stand in places 0
    // and 1, so the new item lines up in place 2.
    bar->AddItem("spring", 1);
    Animate(0.5f);
    EXPECT_EQ(Slot(0)->GetPosition(), bar->GetPlace(2));
    // Growing a held item lays the column out again by slot index: spring in slot 0 moves to place
    // 0, rope to 1 and sand to 2.
    bar->AddItem("rope", 1);
    Animate(0.5f);
    EXPECT_EQ(Slot(0)->GetPosition().y, bar->GetPlace(0).y);
    EXPECT_EQ(Slot(1)->GetPosition().y, bar->GetPlace(1).y);
    EXPECT_EQ(Slot(2)->GetPosition().y, bar->GetPlace(2).y);
}

TEST_F(GameInventoryManagerTest, RemovingTheLastSlotOfAnIdThatTwoSlotsHold) {
    Init();
    AddSettled({"berry", "rope"});
    bar->RemoveItem("berry", 1);
    // A leaving slot is not matched by an add: the item takes another slot.
    bar->AddItem("berry", 4);
    Animate(0.1f);
    // Slot 0 holds berry with 0 while leaving and slot 2 holds it with 4. A removal looks at
    // leaving slots too and takes the last match, so 4 - 1 = 3 and slot 0 stays at 0.
    bar->RemoveItem("berry", 1);
    EXPECT_EQ(Count(2), "3");
    EXPECT_EQ(Count(0), "0");
}

TEST_F(GameInventoryManagerTest, AnItemNoSlotHoldsIsReportedWithItsIdAsPlainText) {
    Init();
    AddSettled({"berry"});
    testing::internal::CaptureStdout();
    // The id is made of printf marks, so it comes out unchanged only if it is passed as an
    // argument and never as the format itself.
    bar->RemoveItem("%s%n%x", 1);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(errors.size(), 1u);
    // The message is matched letter by letter; whoever rewords it in the bar has to reword it
    // here.
    EXPECT_NE(errors[0].find("Error - no item with id: %s%n%x in invetory. Cannot remove it!"), std::string::npos);
    EXPECT_EQ(Count(0), "1");
    EXPECT_FALSE(Item(0).leaving);
}

TEST_F(GameInventoryManagerTest, AnAddWithNoFreeSlotIsReportedAndNotShown) {
    Init();
    // Six ids for six slots leave none free for the seventh.
    const std::vector<std::string> ids = {"berry", "rope", "sand", "spring", "feather", "mushroom"};
    AddSettled(ids);
    // Forgets the six sounds of filling the bar, so that the check below sees only the refused
    // add.
    sounds.played.clear();
    testing::internal::CaptureStdout();
    bar->AddItem("lightning", 2);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'lightning'"), std::string::npos);
    EXPECT_TRUE(sounds.played.empty());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Item(i).id, ids[i]);
    // A known item still grows.
    bar->AddItem("rope", 1);
    EXPECT_EQ(Count(1), "2");
}

TEST_F(GameInventoryManagerTest, SlotsMissingFromTheLayoutAreReportedOnceAtInitAndLeftOut) {
    hud->GetChildByTag(122, true)->Destroy();
    // A slot can be unusable in two ways: tag 122 is gone altogether, while 124 is there but has
    // lost its count text. Both are left out.
    hud->GetChildByTag(124, true)->GetChildByTag(Bar::kCountTag, false)->Destroy();
    // Destroy() takes effect when the changes are applied, so without this Init would still find
    // the widgets.
    hud->ApplyPendingChanges();
    const std::vector<std::string> errors = ErrorLines(Init());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("122, 124"), std::string::npos);
    // 120, 121, 123 and 125 remain, which makes index 2 tag 123.
    ASSERT_EQ(bar->GetItems().size(), 4u);
    EXPECT_EQ(Item(2).tag, 123);
    // The column keeps its step: the places are the layout's, one slot apart.
    EXPECT_EQ(bar->GetStep(), Slot(1)->GetPosition() - Slot(0)->GetPosition());
    testing::internal::CaptureStdout();
    AddSettled({"berry", "rope", "sand", "spring"});
    EXPECT_TRUE(ErrorLines(testing::internal::GetCapturedStdout()).empty());
    // The fourth usable slot is tag 125, sixth in the layout, yet it goes to place 3: places are
    // filled without gaps.
    EXPECT_EQ(Slot(3)->GetPosition(), bar->GetPlace(3));
}

TEST_F(GameInventoryManagerTest, ASlotCountOfOneHasNoStep) {
    // The sample layout with only its first slot.
    for (int tag = 121; tag < 126; ++tag) hud->GetChildByTag(tag, true)->Destroy();
    hud->ApplyPendingChanges();
    Init();
    ASSERT_EQ(bar->GetItems().size(), 1u);
    // With no second slot to measure against, the step is the zero vector and place 0 is simply
    // the first position.
    EXPECT_EQ(bar->GetStep(), Vector());
    bar->AddItem("berry", 1);
    Animate(0.5f);
    EXPECT_EQ(Slot(0)->GetPosition(), bar->GetFirstPosition());
}

TEST_F(GameInventoryManagerTest, ABarGoneBeforeItsAnimationsLeavesThemHarmless) {
    Init();
    AddSettled({"berry", "rope", "sand"});
    bar->RemoveItem("berry", 1);
    // Two leaves and a move up are under way when the bar goes.
    bar->RemoveItem("rope", 1);
    Animate(0.1f);
    // The animations belong to the HUD's layer and run on without the bar, so whatever they do at
    // their end must cope with its absence.
    bar.reset();
    Animate(1.0f);
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(GameInventoryManagerTest, ALayoutDroppedUnderARunningBarIsNotReached) {
    Init();
    AddSettled({"berry", "rope"});
    bar->RemoveItem("berry", 1);
    Animate(0.1f);
    // The widgets go while the bar lives on and a leave is running; the frame after it makes the
    // destruction take effect.
    hud->DestroyChildren();
    Frame(hud);
    // Growing, adding, removing and laying out are each tried on slots that no longer exist. The
    // test is passed by getting through them.
    bar->AddItem("rope", 1);
    bar->AddItem("sand", 1);
    bar->RemoveItem("rope", 5);
    bar->Relayout();
    Animate(0.5f);
    // The item's handle reads null instead of keeping the address of a destroyed widget.
    EXPECT_EQ(Item(0).slot.Get(), nullptr);
}

}  // namespace
