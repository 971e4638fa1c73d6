// The factories and the market: their products' flight, hand-out and refusals, the market's
// queue, bad attributes, and a level cross-fade drawn by the real renderer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GLDrawFixture.h"
#include "ReferencePicture.h"
#include "ResourceTestSupport.h"
#include "core/ImageCodec.h"
#include "core/Random.h"
#include "gameplay/GameResources.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/FoodFactory.h"
#include "objects/GoldFactory.h"
#include "objects/IronFactory.h"
#include "objects/Market.h"
#include "objects/StoneFactory.h"
#include "objects/WoodFactory.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

// The level whose balance lets every factory reach level 2 (1 for iron and gold).
constexpr int kBuildingsLevel = 4;

// Factory tests share one path: a building is made, loaded from a small XML node, put in the field
// and hung under root, and Run then moves time on. Tests set the production timer by hand instead
// of waiting for a real cycle.
class FactoryTest : public resource_test::ResourceTest {
protected:
    // The scene has to exist before its level id can be set, and root is made anew for each test,
    // so no building carries over.
    void SetUp() override {
        ResourceTest::SetUp();
        MakeOrderScene();
        scene->SetLevelId(kBuildingsLevel);
        root = widget_test::WidgetTest::Make("root");
    }
    // A building of the class on road point 2 at (200, 150), placed beside its products.
    template <class T>
    T* Place(const std::string& type, const std::string& attributes, const std::string& skin = "night") {
        // PlaceMade returns the very pointer it was given, here a T from Make, so the cast back
        // down is valid.
        return static_cast<T*>(PlaceMade(Make<T>(), type, "x='200' y='150' " + attributes, skin));
    }
    // The caller keeps the building in the list of made objects; this only loads and places it. It
    // returns its argument so that a call can be chained.
    CFactoryBuilding* PlaceMade(CFactoryBuilding* building, const std::string& type, const std::string& attributes,
                                const std::string& skin = "night") {
        // The loader gives the level's skin before the node.
        building->SetSkin(skin);
        // The attributes are pasted in as they stand, so values must not hold a single quote.
        // Place with level='1' gives <object type='building_stone' point='2' x='200' y='150'
        // level='1'/>.
        LoadElement(building, "<object type='" + type + "' point='2' " + attributes + "/>");
        building->UpdateRequirements();
        scene->GetField().AddObject(building);
        root->AddChild(building);
        return building;
    }
    // The condition is never true, so the run ends by its time limit and not early.
    void Run(float seconds) { RunUntil(root, [] { return false; }, seconds); }
    int32_t Stock(int resource) const { return scene->GetResources().GetCount(resource); }
    // Google Test allows one stdout capture at a time, so run must not start another. Text printed
    // before the call is not part of the result.
    static std::string Captured(const std::function<void()>& run) {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }

    CBaseWidget* root = nullptr;
};

// One row for each kind of factory. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct SFactoryCase {
    const char* name;
    const char* type;
    CFactoryBuilding* (*create)();
    const char* product;
    int resource;
};

// Google Test finds this by argument lookup in the struct's own namespace and prints the name;
// otherwise a failing case would be shown as raw bytes.
void PrintTo(const SFactoryCase& c, std::ostream* os) { *os << c.name; }

// Returning the base pointer gives each instantiation the same signature, so their addresses fit
// the one create field of the table.
template <class T>
CFactoryBuilding* MakeFactory() {
    return T::Create();
}

// Runs the same checks on each row of the factory table. The concrete class is known only to the
// row's create function, so the tests work through CFactoryBuilding.
class FactoryProductTest : public FactoryTest, public testing::WithParamInterface<SFactoryCase> {
protected:
    CFactoryBuilding* PlaceCase(const std::string& attributes) {
        CFactoryBuilding* building = GetParam().create();
        // The row's create function bypasses Make, so the building is entered in the list here,
        // before anything is loaded into it.
        made.push_back(building);
        return PlaceMade(building, GetParam().type, "x='200' y='150' " + attributes);
    }
};

TEST_P(FactoryProductTest, AnUnbuiltFactoryKeepsItsProductHiddenBesideIt) {
    CFactoryBuilding* factory = PlaceCase("level='0'");
    CBasePathObject* product = factory->GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetResourceId(), GetParam().product);
    EXPECT_EQ(product->GetParent(), root);
    EXPECT_EQ(product->GetLayer(), factory->GetLayer() + 1);
    // The wait is measured in the factory's own production time, so three full cycles pass
    // whatever the balance says, and still nothing may come out at level 0.
    Run(3.0f * factory->GetProductionTime());
    EXPECT_FALSE(product->IsVisible());
    EXPECT_TRUE(product->IsDisabled());
}

// With the building at (200, 150) and a product point of (40, -25), the flight must end at (240,
// 125).
TEST_P(FactoryProductTest, TheProductFliesToThePositionPlusTheProductPointAndWaits) {
    CFactoryBuilding* factory = PlaceCase("level='1' product_x='40' product_y='-25'");
    CBasePathObject* product = factory->GetProduct();
    // Produce starts the flight, but TakeProduct below goes by the timer, so the timer is put in
    // the matching state first.
    factory->SetProductionTimer(CBaseBuilding::kProductOut);
    factory->Produce();
    EXPECT_TRUE(product->IsVisible());
    // Not clickable while it flies.
    EXPECT_TRUE(product->IsDisabled());
    EXPECT_EQ(product->GetPosition().x, 200.0f);
    // Wood to gold first fade their people out.
    Run(1.5f);
    EXPECT_NEAR(product->GetPosition().x, 240.0f, 1e-3f);
    EXPECT_NEAR(product->GetPosition().y, 125.0f, 1e-3f);
    EXPECT_FALSE(product->IsDisabled());
    EXPECT_EQ(product->GetColor().GetA(), 255);
    // It gives what the factory's level gives, not what a pile of its kind gives.
    ASSERT_NE(product->GetGivesOverride(), nullptr);
    // Addresses are compared, not contents: the product must point at the template's own list, and
    // an equal copy would fail here.
    EXPECT_EQ(product->GetGivesOverride(), &factory->GetTemplate()->gives);

    const int32_t before = Stock(GetParam().resource);
    EXPECT_TRUE(factory->TakeProduct(false));
    // Stops the test before gives[0] is read from an empty list. The first entry is also taken to
    // be the resource named in the row.
    ASSERT_FALSE(factory->GetTemplate()->gives.empty());
    EXPECT_EQ(Stock(GetParam().resource), before + factory->GetTemplate()->gives[0].count);
    // Handing out starts the cycle again from zero.
    EXPECT_EQ(factory->GetProductionTimer(), 0.0f);
}

// The last argument names the tests after the rows, as in
// Factories/FactoryProductTest.AnUnbuiltFactoryKeepsItsProductHiddenBesideIt/Food.
INSTANTIATE_TEST_SUITE_P(
    Factories, FactoryProductTest,
    testing::Values(SFactoryCase{"Food", "building_food", &MakeFactory<CFoodFactory>, "resource_food", E_RESOURCE_FOOD},
                    SFactoryCase{"Wood", "building_wood", &MakeFactory<CWoodFactory>, "resource_wood", E_RESOURCE_WOOD},
                    SFactoryCase{"Stone", "building_stone", &MakeFactory<CStoneFactory>, "resource_stone", E_RESOURCE_STONE},
                    SFactoryCase{"Iron", "building_iron", &MakeFactory<CIronFactory>, "resource_iron", E_RESOURCE_IRON},
                    SFactoryCase{"Gold", "building_gold", &MakeFactory<CGoldFactory>, "resource_gold", E_RESOURCE_GOLD}),
    [](const testing::TestParamInfo<SFactoryCase>& info) { return std::string(info.param.name); });

// One stone factory goes through all the rows, so each turn of the loop must first undo what the
// row before left behind. Force does not override an order that is already on its way to the
// product.
TEST_F(FactoryTest, AProductIsHandedOutOnlyWhenItIsOutAndNobodyIsOnTheWay) {
    CStoneFactory* factory = Place<CStoneFactory>("building_stone", "level='1'");
    const struct {
        const char* name;
        float timer;
        bool ordered;
        bool force;
        bool handed;
    } cases[] = {
        {"cycle running", 3.0f, false, false, false},
        // "hat" while an upgrade holds the cycle: nothing was made.
        {"cycle held", CBaseBuilding::kCycleHeld, false, false, false},
        {"out, a worker on the way", CBaseBuilding::kProductOut, true, false, false},
        {"out, a worker on the way, forced", CBaseBuilding::kProductOut, true, true, false},
        {"out", CBaseBuilding::kProductOut, false, false, true},
        {"cycle end with hat", CBaseBuilding::kProductOut, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Queue()->Reset();
        // Stone starts at zero in each row, so the stock itself can be compared instead of a
        // difference.
        scene->GetResources().Init(20, 20, 0, 0, 0);
        factory->SetProductionTimer(c.timer);
        // A row that handed the product out leaves it marked as taken, which would spoil the next
        // row.
        factory->GetProduct()->SetTaked(false);
        // An order aimed at the product stands for the worker on the way. The assertion makes sure
        // it was accepted, or the row would test nothing.
        if (c.ordered) {
            ASSERT_TRUE(Queue()->AddAction(factory->GetProduct(), 0, 0));
        }
        EXPECT_EQ(factory->TakeProduct(c.force), c.handed);
        EXPECT_EQ(Stock(E_RESOURCE_STONE), c.handed ? factory->GetTemplate()->gives[0].count : 0);
        // A refusal must leave the timer exactly as it was, including the held and out states.
        EXPECT_EQ(factory->GetProductionTimer(), c.handed ? 0.0f : c.timer);
        // Gives whatever this row started time to finish before the next row uses the same
        // product.
        Run(5.0f);
    }
}

TEST_F(FactoryTest, CollectingTheProductRestartsTheCycleAndAgainHidesTheFoodIndicator) {
    CFoodFactory* factory = Place<CFoodFactory>("building_food", "level='1'");
    factory->SetProductionTimer(CBaseBuilding::kProductOut);
    factory->Produce();
    Run(1.5f);
    EXPECT_TRUE(factory->GetIndicator()->IsVisible());
    EXPECT_EQ(factory->GetIndicator()->GetColor().GetA(), 255);
    // A worker's work on the product, as the order queue would start it.
    factory->GetProduct()->StartWork(nullptr);
    // The work lasts takeTime; the extra second leaves room for the indicator to fade.
    Run(factory->GetProduct()->GetTemplate()->takeTime + 1.0f);
    // The new cycle has already run for part of the wait, so only a lower bound can be checked.
    EXPECT_GE(factory->GetProductionTimer(), 0.0f);
    // The fade is judged by alpha, which must have come down from the 255 seen above.
    EXPECT_EQ(factory->GetIndicator()->GetColor().GetA(), 0);
}

// ---- the market ----

TEST_F(FactoryTest, TheMarketMakesWhatItsQueueSaysThenWhatChanceSays) {
    CMarket* market = Place<CMarket>("building_market", "level='1'");
    // Two queued stones cover the first two rounds. The third finds the queue empty and falls back
    // to chance.
    market->AddItemToQueue(E_RESOURCE_STONE);
    market->AddItemToQueue(E_RESOURCE_STONE);
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) {
        // Seeding comes straight before the third Produce, because any random draw in between
        // would shift the sequence that is replayed below.
        if (i == 2) QVX::SeedRand15(77);
        market->Produce();
        ASSERT_NE(market->GetCurrentProduct(), nullptr);
        made.push_back(market->GetCurrentProduct()->GetResourceId());
        Run(1.0f);
        market->SetProductionTimer(CBaseBuilding::kProductOut);
        ASSERT_TRUE(market->TakeProduct(false));
        // The current product is cleared only after its taking has played out, so the loop waits
        // before it checks for null and produces again.
        Run(market->GetCurrentProduct()->GetTemplate()->takeTime + 1.0f);
        EXPECT_EQ(market->GetCurrentProduct(), nullptr);
    }
    // The same seed and the same modulo repeat the market's own draw, which tells which product
    // the third round had to choose.
    QVX::SeedRand15(77);
    const int chance = QVX::Rand15() % CMarket::kProductCount;
    EXPECT_EQ(made, (std::vector<std::string>{"market_resource_stone", "market_resource_stone",
                                              market->GetProductAt(chance)->GetResourceId()}));
    // Each stone product gave its own record's stone.
    EXPECT_EQ(Stock(E_RESOURCE_STONE) - (chance == E_RESOURCE_STONE ? 3 : 0), 2 * 3);
}

// Nothing has been produced when the hand-out is forced, so the market takes its product from the
// front of the queue, and gold must still be there for the next Produce.
TEST_F(FactoryTest, AForcedMarketHandOutUsesOneIndexOfTheQueue) {
    CMarket* market = Place<CMarket>("building_market", "level='1'");
    market->AddItemToQueue(E_RESOURCE_STONE);
    market->AddItemToQueue(E_RESOURCE_GOLD);
    market->SetProductionTimer(CBaseBuilding::kProductOut);
    EXPECT_TRUE(market->TakeProduct(true));
    EXPECT_EQ(Stock(E_RESOURCE_STONE), 3);
    EXPECT_EQ(market->GetQueue(), (std::deque<int>{E_RESOURCE_GOLD}));
    // The forced product has to be finished with before the market can make the next one.
    Run(3.0f);
    market->Produce();
    EXPECT_EQ(market->GetCurrentProduct(), market->GetProductAt(E_RESOURCE_GOLD));
    EXPECT_TRUE(market->GetQueue().empty());
}

TEST_F(FactoryTest, TheMarketHandsNothingOutWhileItsCycleIsHeld) {
    CMarket* market = Place<CMarket>("building_market", "level='1'");
    market->AddItemToQueue(E_RESOURCE_GOLD);
    market->Produce();
    Run(1.0f);
    // The product is already out, so the held timer alone is the ground for the refusal.
    market->SetProductionTimer(CBaseBuilding::kCycleHeld);
    EXPECT_FALSE(market->TakeProduct(false));
    EXPECT_EQ(Stock(E_RESOURCE_GOLD), 0);
}

TEST_F(FactoryTest, AQueueIndexOutsideTheFiveResourcesIsRefused) {
    CMarket* market = Place<CMarket>("building_market", "level='1'");
    // The values -1 and 5 lie just outside the valid 0 to 4; the other two are far out on either
    // side.
    for (int index : {-1, 5, 100, INT_MIN}) {
        const std::string out = Captured([&] { market->AddItemToQueue(index); });
        EXPECT_NE(out.find("AddItemToQueue(" + std::to_string(index) + ")"), std::string::npos) << out;
        EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
    }
    EXPECT_TRUE(market->GetQueue().empty());
    // The refusal left the random choice alone and nothing out of range was read.
    market->Produce();
    EXPECT_NE(market->GetCurrentProduct(), nullptr);
}

// ---- bad input ----

TEST_F(FactoryTest, AProductPointThatIsNotANumberIsReportedAndReadsZero) {
    // The whole text must be a finite number: "12px" is not read as 12, and "1e999" overflows. An
    // empty value is reported too.
    const struct {
        const char* value;
        float read;
        bool reported;
    } cases[] = {{"12.5", 12.5f, false}, {"abc", 0.0f, true}, {"12px", 0.0f, true},
                 {"nan", 0.0f, true},    {"1e999", 0.0f, true}, {"", 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CWoodFactory* factory = nullptr;
        // Loading happens inside the capture, so the pointer is declared outside and filled in by
        // the lambda.
        const std::string out = Captured([&] {
            factory = Place<CWoodFactory>("building_wood",
                                          std::string("level='1' product_x='") + c.value + "' product_y='" + c.value + "'");
        });
        EXPECT_EQ(factory->GetProductPoint().x, c.read);
        EXPECT_EQ(factory->GetProductPoint().y, c.read);
        EXPECT_EQ(out.find("\"product_x\"") != std::string::npos, c.reported) << out;
        EXPECT_EQ(out.find("\"product_y\"") != std::string::npos, c.reported) << out;
    }
}

TEST_F(FactoryTest, AMissingDecorationLayoutIsReportedAndLeavesTheGardenEmpty) {
    CFoodFactory* factory = Place<CFoodFactory>("building_food", "level='2'");
    const std::string out = Captured([&] {
        // The run stays inside the capture, so a report made later in the level change is caught
        // as well.
        factory->SetLevel(7, false);
        Run(1.5f);
    });
    EXPECT_NE(out.find("food_additional_7.xml"), std::string::npos) << out;
    EXPECT_TRUE(factory->GetDecorations()->GetChildren().empty());
    // The missing layout does not stop the level change: the main picture still becomes that of
    // level 7.
    EXPECT_EQ(factory->GetMainImage()->GetTexturePath(), factory->GetLevelPicture(7));
}

// Two buildings that differ only in flip go through the same change, and the sign of the garden
// piece's x tells whether it was mirrored.
TEST_F(FactoryTest, AFoodFactoryTakesTheNextLevelsGardenMirroredWithTheBuilding) {
    CFoodFactory* plain = Place<CFoodFactory>("building_food", "level='1'");
    CFoodFactory* flipped = Place<CFoodFactory>("building_food", "level='1' flip='true'");
    plain->SetLevel(2, false);
    flipped->SetLevel(2, false);
    Run(1.5f);
    for (CFoodFactory* factory : {plain, flipped}) {
        // Guards the reads of child 0 after the loop.
        ASSERT_EQ(factory->GetDecorations()->GetChildren().size(), 1u);
        EXPECT_EQ(factory->GetDecorations()->GetColor().GetA(), 255);
    }
    EXPECT_LT(plain->GetDecorations()->GetChildren()[0]->GetPosition().x, 0.0f);
    EXPECT_GT(flipped->GetDecorations()->GetChildren()[0]->GetPosition().x, 0.0f);
}

// ---- the level cross-fade on screen ----

constexpr int kW = 160, kH = 160;
const char* const kFrameFile = "gl_factory_cross_fade.png";

// The GL fixture is wrapped around FactoryTest, so the placing helpers and root are at hand beside
// the canvas.
class FactoryDrawGL : public GLDrawFixture<FactoryTest> {
protected:
    FactoryDrawGL() : GLDrawFixture(kW, kH, kFrameFile) {}
};

TEST_F(FactoryDrawGL, ALevelChangeDrawnHalfWayShowsBothPicturesFadingAcross) {
    // The canvas's origin is its centre.
    auto* factory = static_cast<CStoneFactory*>(
        PlaceMade(Make<CStoneFactory>(), "building_stone", "level='1' x='0' y='0'", "day"));
    factory->SetLevel(2, false);
    // 0.25 s in: the new picture is over half shown and the old one fading out.
    for (int i = 0; i < 5; ++i) factory->Update(0.05f);
    CBaseWidget* frame = widget_test::WidgetTest::Make("frame");
    frame->SetSizeF(kW, kH, 0);
    // The factory leaves root before it joins the frame, so it has one parent at a time and the
    // frame draws nothing else.
    root->RemoveChild(factory);
    frame->AddChild(factory);
    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/objects/factory_cross_fade.png", kW, kH);
    // In update mode the picture is written and the test is skipped, so that a run without a
    // comparison does not count as a pass.
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    // Integer division makes the third argument 160 * 160 / 1000 = 25, about one pixel in a
    // thousand.
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
