/*
 * Runs the base building through its production cycle, building work, boosters, ready marks,
 * clicks, info panel, loading and saving. A small producer counts what the base asks of it, and
 * the fixture writes times and templates to the configuration before loading it from an XML
 * element. Most of the tests then step frames and read the production timer, which holds either
 * the seconds elapsed in the cycle or one of two marker values: held during work, or product out.
 * The order matters: the scene must no longer wait for its first click, and booster or cycle
 * settings come before the frames that depend on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BoosterTestSupport.h"
#include "OutputLines.h"
#include "ResourceTestSupport.h"
#include "gameplay/InfoPanelLines.h"
#include "gameplay/ProductionTime.h"
#include "helpers/ActionQueue.h"
#include "objects/BaseBuilding.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

namespace {

using QVX::Vector;
namespace ui = QVX::stratum::ui;

// Eight frames of kStep; a build takes four.
constexpr float kCycle = 2.0f;
constexpr float kBuild = 1.0f;
// Exact in binary, so that frames add up to the cycle and build times without drift.
constexpr float kStep = 0.25f;

// A producer that counts what the base asks of it.
class TestFactory : public CBaseBuilding {
public:
    static TestFactory* Create() { return CreateWidget<TestFactory>(); }
    // As the producers do: the max level and the kind before the base reads the level.
    void LoadVisuals(const pugi::xml_node& node) override {
        // The level read by the base is clamped against the max level, so with a max of 3 a loaded
        // 7 becomes 3.
        SetMaxLevel(maxAtLoad);
        SetBuildingKind(kindAtLoad);
        CBaseBuilding::LoadVisuals(node);
    }
    // Counting is enough: the base itself puts the timer to kProductOut and hides the progress
    // bar.
    void Produce() override { ++produced; }
    bool TakeProduct(bool force) override {
        // Refuses without side effects, so a failed attempt neither counts nor disturbs a running
        // or held cycle.
        if (!MayHandOutProduct(force)) return false;
        ++handedOut;
        // Without this the timer would stay where it was and no further product would come.
        RestartProduction();
        return true;
    }
    void HideProductIndicator() override { ++indicatorHidden; }
    int maxAtLoad = 3;
    int kindAtLoad = Kind_Factory;
    int produced = 0;
    int handedOut = 0;
    int indicatorHidden = 0;

private:
    // CreateWidget belongs to the widget base and calls the private constructor.
    friend class QVX::stratum::ui::CBaseWidget;
    TestFactory() = default;
};

// Writes captions and items down as text in the order of the calls, so a whole panel can be
// compared as one list of strings.
class RecordingPanel : public IInfoPanelLines {
public:
    void ClearLines() override {}
    void SetTitle(const std::string&) override {}
    void SetLineCaption(int line, int kind, const std::string& id) override {
        log.push_back("caption " + std::to_string(line) + " " + std::to_string(kind) + " " + id);
    }
    void AddLineItem(int line, const std::string& item, int count, bool) override {
        log.push_back("item " + std::to_string(line) + " " + item + " " + std::to_string(count));
    }
    void Layout() override {}
    std::vector<std::string> log;
};

// Provides a scene that is already running, buildings with known times, and frames of exact
// length. Every building comes from Factory, which prepares the configuration under the building's
// type name, so two buildings of the same type in one test share their records.
class BaseBuildingTest : public resource_test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        MakeOrderScene();
        // While the scene waits for the first click nothing in a building runs, and the tests
        // below would see a timer that never moves.
        scene->SetWaitingForStart(false);
    }
    // A building on road point 2 whose every level is built in kBuild seconds.
    TestFactory* Factory(const std::string& attributes, int maxLevel = 3, int kind = CBaseBuilding::Kind_Factory,
                         const std::string& type = "test_factory") {
        // Set before the building is made. Without it the building falls back to its default time.
        if (withCycle) Config().SetFloat("building_production_time", kCycle);
        // One record per level, the max level included: a damaged building is worked on at its max
        // level too and needs a time there.
        for (int level = 0; level <= maxLevel; ++level) Template(type + "_" + std::to_string(level)).takeTime = kBuild;
        TestFactory* building = Make<TestFactory>();
        building->maxAtLoad = maxLevel;
        building->kindAtLoad = kind;
        // The attributes go into the element as they are, so a test can pass level, place, product
        // point or faulty values in the form a level file would have.
        LoadElement(building, "<object type='" + type + "' point='2' " + attributes + "/>");
        building->UpdateRequirements();
        // The field must know the building for RefreshMarks and for changes of the stock to reach
        // it.
        scene->GetField().AddObject(building);
        return building;
    }
    TestFactory* Factory(int level, int maxLevel = 3, int kind = CBaseBuilding::Kind_Factory) {
        return Factory("level='" + std::to_string(level) + "'", maxLevel, kind);
    }
    void Run(ui::CBaseWidget* widget, float seconds) {
        // Runs whole frames until the time is reached. As kStep is exact, Run of kCycle is eight
        // frames and not nine.
        for (float t = 0.0f; t < seconds; t += kStep) Frame(widget, kStep);
    }
    CGameResources& Stock() { return scene->GetResources(); }
    int Played(const std::string& name) const {
        return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), name));
    }

    // Read inside Factory, so a test has to clear it before it makes its building.
    bool withCycle = true;
};

// ---- the production timeline ----

TEST_F(BaseBuildingTest, LevelZeroNeverProducesAndTheFirstBuildStartsTheFirstCycle) {
    TestFactory* factory = Factory(0);
    // Three cycles' worth of frames, so a product that merely came late would be seen as well.
    Run(factory, 3 * kCycle);
    EXPECT_EQ(factory->produced, 0);
    EXPECT_FALSE(factory->GetProgressBar()->IsVisible());

    // The work needs no worker: null is accepted and the building finishes by itself.
    factory->StartWork(nullptr);
    EXPECT_TRUE(factory->IsBuildingWorked());
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kCycleHeld);
    Run(factory, kBuild);
    EXPECT_EQ(factory->GetLevel(), 1);
    EXPECT_FALSE(factory->IsBuildingWorked());
    // The cycle started in the frame the building was finished.
    EXPECT_EQ(factory->GetProductionTimer(), kStep);
    // The timer stands at 0.25; six more frames bring it to 1.75, one frame short of the end. The
    // single frame after that reaches 2.0 and brings the product out.
    Run(factory, kCycle - 2 * kStep);
    EXPECT_EQ(factory->produced, 0);
    EXPECT_TRUE(factory->GetProgressBar()->IsVisible());
    Run(factory, kStep);
    EXPECT_EQ(factory->produced, 1);
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kProductOut);
    EXPECT_FALSE(factory->GetProgressBar()->IsVisible());
    // Nothing more until the product is taken.
    Run(factory, 2 * kCycle);
    EXPECT_EQ(factory->produced, 1);
}

TEST_F(BaseBuildingTest, WorkDuringACycleHoldsItAndTheCycleStartsOverWhenTheWorkEnds) {
    TestFactory* factory = Factory(1);
    // Half the cycle, so that a cycle resumed later can be told from one started over.
    Run(factory, kCycle / 2);
    factory->StartWork(nullptr);
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kCycleHeld);
    // One frame short of the finished build, to show that the cycle stays held to the very end of
    // the work.
    Run(factory, kBuild - kStep);
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kCycleHeld);
    Run(factory, kStep);
    EXPECT_EQ(factory->GetLevel(), 2);
    EXPECT_EQ(factory->GetProductionTimer(), kStep);
    // Resumed at half the cycle it would end here.
    Run(factory, kCycle / 2);
    EXPECT_EQ(factory->produced, 0);
    // The timer goes from 1.25 to 2.25 and passes the end of the cycle on the way.
    Run(factory, kCycle / 2);
    EXPECT_EQ(factory->produced, 1);
}

TEST_F(BaseBuildingTest, WorkWhileTheProductIsOutLeavesItOut) {
    TestFactory* factory = Factory(1);
    Run(factory, kCycle);
    ASSERT_EQ(factory->produced, 1);
    factory->StartWork(nullptr);
    // Work holds only a running cycle. A product that is already out keeps its marker, or it would
    // be lost with the upgrade.
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kProductOut);
    Run(factory, kBuild);
    EXPECT_EQ(factory->GetLevel(), 2);
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::kProductOut);
    // The finished work must not start a new cycle either while the product still waits.
    Run(factory, 2 * kCycle);
    EXPECT_EQ(factory->produced, 1);
}

TEST_F(BaseBuildingTest, ResetWorkRestartsAHeldCycle) {
    TestFactory* factory = Factory(1);
    Run(factory, kCycle / 2);
    factory->StartWork(nullptr);
    // Abandons the work without giving the level. The half cycle run before is lost too: the timer
    // starts again at 0, not at 1.0.
    factory->ResetWork();
    EXPECT_FALSE(factory->IsBuildingWorked());
    EXPECT_FALSE(factory->IsTaked());
    EXPECT_EQ(factory->GetProductionTimer(), 0.0f);
    EXPECT_TRUE(factory->GetProgressBar()->IsVisible());
    // Longer than the build would have taken. The level staying at 1 shows that no work is still
    // going on unseen.
    Run(factory, 2 * kBuild);
    EXPECT_EQ(factory->GetLevel(), 1);
}

TEST_F(BaseBuildingTest, WithTheHatTheCycleEndHandsTheProductOutInsteadOfBringingItOut) {
    booster_test::SetBooster(scene, "hat", true);
    TestFactory* factory = Factory(1);
    Run(factory, kCycle);
    EXPECT_EQ(factory->handedOut, 1);
    // At the end of the cycle the base calls TakeProduct in place of Produce, so nothing waits on
    // the map for a worker.
    EXPECT_EQ(factory->produced, 0);
    // The hand-out restarted the cycle.
    Run(factory, kCycle);
    EXPECT_EQ(factory->handedOut, 2);
}

TEST_F(BaseBuildingTest, AHeldCycleHasNoProductToHandOut) {
    booster_test::SetBooster(scene, "hat", true);
    TestFactory* factory = Factory(1);
    Run(factory, kCycle / 2);
    factory->StartWork(nullptr);
    ASSERT_EQ(factory->GetProductionTimer(), CBaseBuilding::kCycleHeld);
    // The booster's button asks without force.
    EXPECT_FALSE(factory->TakeProduct(false));
    Run(factory, kBuild - kStep);
    // The hat was on all this time, yet a held cycle never reaches its end and so hands nothing
    // out.
    EXPECT_EQ(factory->handedOut, 0);
    // A running cycle has none either; a product that is out has.
    Run(factory, kStep);
    EXPECT_FALSE(factory->TakeProduct(false));
    // With the hat on, the next cycle would hand its product out by itself and leave none to ask
    // for.
    booster_test::SetBooster(scene, "hat", false);
    Run(factory, kCycle);
    ASSERT_EQ(factory->produced, 1);
    EXPECT_TRUE(factory->TakeProduct(false));
    EXPECT_EQ(factory->handedOut, 1);
}

// A timer value and whether the booster may end the cycle from there.
struct HandsCase {
    const char* name;
    int level;
    float timer;
    bool finishes;
};

// Both ends of the cycle are excluded: with a cycle of 2 s, 0 and 2 are refused and 0.5 is
// accepted. The two marker values are no running cycle, and at level 0 even a timer inside the
// range does not count.
const HandsCase kHandsCases[] = {
    {"InsideTheCycle", 1, 0.5f, true},
    {"AtTheCycleStart", 1, 0.0f, false},
    {"AtTheCycleEnd", 1, kCycle, false},
    {"ProductOut", 1, CBaseBuilding::kProductOut, false},
    {"Held", 1, CBaseBuilding::kCycleHeld, false},
    {"LevelZero", 0, 0.5f, false},
};

void PrintTo(const HandsCase& c, std::ostream* os) { *os << c.name; }

class HandsBooster : public BaseBuildingTest, public ::testing::WithParamInterface<HandsCase> {};

TEST_P(HandsBooster, EndsOnlyARunningCycleOnTheNextFrame) {
    const HandsCase& c = GetParam();
    TestFactory* factory = Factory(c.level);
    factory->SetProductionTimer(c.timer);
    EXPECT_EQ(factory->FinishProductionNow(), c.finishes);
    if (c.finishes) {
        // The timer is put just before the end instead of producing on the spot, so the product
        // comes through the ordinary frame path. The frame of 0.02 s below is longer than the 0.01
        // s left.
        EXPECT_FLOAT_EQ(factory->GetProductionTimer(), kCycle - 0.01f);
        EXPECT_FALSE(factory->GetProgressBar()->IsVisible());
    } else {
        // A refusal must leave the timer as it was, marker values included.
        EXPECT_EQ(factory->GetProductionTimer(), c.timer);
    }
    Frame(factory, 0.02f);
    EXPECT_EQ(factory->produced, c.finishes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, HandsBooster, ::testing::ValuesIn(kHandsCases),
                         [](const ::testing::TestParamInfo<HandsCase>& info) { return info.param.name; });

// A building's state before the booster, whether the upgrade goes through, and the timer it
// leaves.
struct CrownCase {
    const char* name;
    int kind;
    int level;
    float timer;
    // "order": a build order is queued; "work": a worker is on it.
    const char* busy;
    bool completes;
    float timerAfter;
};

// The home building may rise from level 0, a factory may not. As it makes no product, it ends at
// kProductOut, where no cycle runs. A running factory starts over at 0, while a product that is
// out stays out.
const CrownCase kCrownCases[] = {
    {"LevelZeroFactory", CBaseBuilding::Kind_Factory, 0, 0.0f, "", false, 0.0f},
    {"HomeBuildingAtZero", CBaseBuilding::Kind_Main, 0, 0.0f, "", true, CBaseBuilding::kProductOut},
    {"RunningFactoryStartsOver", CBaseBuilding::Kind_Factory, 1, 1.0f, "", true, 0.0f},
    {"FactoryWithTheProductOut", CBaseBuilding::Kind_Factory, 1, CBaseBuilding::kProductOut, "", true,
     CBaseBuilding::kProductOut},
    {"MaxedFactory", CBaseBuilding::Kind_Factory, 3, 1.0f, "", false, 1.0f},
    {"OrderedFactory", CBaseBuilding::Kind_Factory, 1, 1.0f, "order", false, 1.0f},
    {"WorkedFactory", CBaseBuilding::Kind_Factory, 1, 1.0f, "work", false, CBaseBuilding::kCycleHeld},
};

void PrintTo(const CrownCase& c, std::ostream* os) { *os << c.name; }

class CrownBooster : public BaseBuildingTest, public ::testing::WithParamInterface<CrownCase> {};

TEST_P(CrownBooster, CompletesTheNextLevelOfABuiltOrHomeBuildingThatNobodyWorks) {
    const CrownCase& c = GetParam();
    TestFactory* building = Factory(c.level, 3, c.kind);
    // Set after loading and before any work, because StartWork replaces a running timer with
    // kCycleHeld. The worked row expects just that value.
    building->SetProductionTimer(c.timer);
    if (std::string(c.busy) == "order") {
        building->OnClick();
        // Makes sure the click really queued an order; otherwise the refusal below would prove
        // nothing.
        ASSERT_EQ(Orders(), std::vector<std::string>{"4/0"});
    } else if (std::string(c.busy) == "work") {
        building->StartWork(nullptr);
    }
    EXPECT_EQ(building->CompleteUpgradeNow(), c.completes);
    // One level at a time, and none at all when refused.
    EXPECT_EQ(building->GetLevel(), c.completes ? c.level + 1 : c.level);
    EXPECT_EQ(building->GetProductionTimer(), c.timerAfter);
    if (c.timerAfter == CBaseBuilding::kProductOut) {
        EXPECT_FALSE(building->GetProgressBar()->IsVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Buildings, CrownBooster, ::testing::ValuesIn(kCrownCases),
                         [](const ::testing::TestParamInfo<CrownCase>& info) { return info.param.name; });

TEST_F(BaseBuildingTest, DamageTakesALevelAwayAndShowsTheNeedsAgain) {
    TestFactory* factory = Factory(3);
    // At the max level there is nothing left to pay for, so the needs start out hidden.
    ASSERT_TRUE(factory->IsHideRequirements());
    // Turns the meaning of finished work around: the same build time that adds a level elsewhere
    // takes one away here, from 3 to 2.
    factory->SetDamaged(true);
    factory->StartWork(nullptr);
    Run(factory, kBuild);
    EXPECT_EQ(factory->GetLevel(), 2);
    EXPECT_FALSE(factory->IsHideRequirements());
    // Losing a level also clears a product shown on the map, once.
    EXPECT_EQ(factory->indicatorHidden, 1);
    // Below its max again: a mark and a click order.
    EXPECT_TRUE(factory->GetReadyMark()->IsVisible() || factory->GetUnreadyMark()->IsVisible());
    // The click is tried on a repaired building that is below its max, so it orders an upgrade
    // again.
    factory->SetDamaged(false);
    factory->OnClick();
    EXPECT_EQ(Orders(), std::vector<std::string>{"4/0"});
}

TEST_F(BaseBuildingTest, WithoutAConfiguredTimeTheCycleRunsTheDefaultTime) {
    withCycle = false;
    TestFactory* factory = Factory(1);
    EXPECT_EQ(factory->GetProductionTime(), kDefaultProductionTime);
    // One frame short of the default time; the next frame completes the cycle.
    Run(factory, kDefaultProductionTime - kStep);
    EXPECT_EQ(factory->produced, 0);
    Run(factory, kStep);
    EXPECT_EQ(factory->produced, 1);
}

// A kind of building under one booster, and when its first product is due.
struct SpeedCase {
    const char* name;
    int kind;
    const char* booster;
    // Seconds to the first product; 0 for none.
    float cycle;
};

// The boosters are switched on with a factor of 4, so a cycle of 2 s shrinks to 0.5 s. Each kind
// listens to its own booster and ignores the other's.
const SpeedCase kSpeedCases[] = {
    {"FactoryFastHouse", CBaseBuilding::Kind_Factory, "fast_house", kCycle / 4},
    {"FactoryIgnoresFastCellar", CBaseBuilding::Kind_Factory, "fast_cellar", kCycle},
    {"CellarFastCellar", CBaseBuilding::Kind_Cellar, "fast_cellar", kCycle / 4},
    {"CellarIgnoresFastHouse", CBaseBuilding::Kind_Cellar, "fast_house", kCycle},
    {"MasterHouseNeverProduces", CBaseBuilding::Kind_Master, "", 0.0f},
    {"HomeBuildingNeverProduces", CBaseBuilding::Kind_Main, "", 0.0f},
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class ProductionSpeed : public BaseBuildingTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ProductionSpeed, OnlyProducersProduceAndTheirOwnBoosterSpeedsThemUp) {
    const SpeedCase& c = GetParam();
    if (*c.booster) {
        booster_test::SetBooster(scene, c.booster, true, 4.0f);
    }
    TestFactory* building = Factory(1, 3, c.kind);
    float t = 0.0f;
    // The limit of three cycles ends the loop for kinds that never produce.
    while (building->produced == 0 && t < 3 * kCycle) {
        // Half steps of 0.125 s are still exact in binary, and the boosted cycle of 0.5 s comes to
        // four whole frames.
        Frame(building, kStep / 2);
        t += kStep / 2;
    }
    if (c.cycle > 0.0f)
        EXPECT_FLOAT_EQ(t, c.cycle);
    else
        EXPECT_EQ(building->produced, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProductionSpeed, ::testing::ValuesIn(kSpeedCases),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

TEST_F(BaseBuildingTest, NothingRunsBeforeTheFirstClickOrWhileNotUpdatable) {
    TestFactory* factory = Factory(1);
    // The two conditions are tried one after the other, each for two cycles, so either of them
    // failing to stop the building would bring out a product.
    scene->SetWaitingForStart(true);
    Run(factory, 2 * kCycle);
    scene->SetWaitingForStart(false);
    factory->SetUpdatable(false);
    Run(factory, 2 * kCycle);
    // Time spent stopped is not made up for later: the timer has not moved at all.
    EXPECT_EQ(factory->GetProductionTimer(), 0.0f);
    EXPECT_EQ(factory->produced, 0);
}

// ---- marks ----

struct MarkCase {
    const char* name;
    bool visible;
    int level;
    int woodHeld;
    bool ready;
    bool unready;
};

// The next level costs two wood, so 2 is enough and 1 is not. A hidden or maxed building shows
// neither mark, whatever the stock holds.
const MarkCase kMarkCases[] = {
    {"Payable", true, 1, 2, true, false},
    {"NotPayable", true, 1, 1, false, true},
    {"HiddenBuilding", false, 1, 2, false, false},
    {"MaxedBuilding", true, 3, 2, false, false},
    {"HiddenUnpayable", false, 0, 0, false, false},
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class ReadyMarks : public BaseBuildingTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ReadyMarks, ShowWhetherTheNextLevelCanBePaid) {
    const MarkCase& c = GetParam();
    TestFactory* building = Factory(c.level);
    // Changed after the building was loaded. The needs are looked up again when the marks are
    // updated, so this still counts.
    CObjectsConfig::GetInstance()->GetConfig("test_factory_" + std::to_string(c.level)).needs = {{"wood", 2}};
    Stock().Init(0, c.woodHeld, 0, 0, 0);
    building->SetVisible(c.visible);
    building->UpdateReadyMarks(false);
    EXPECT_EQ(building->GetReadyMark()->IsVisible(), c.ready);
    EXPECT_EQ(building->GetUnreadyMark()->IsVisible(), c.unready);
}

INSTANTIATE_TEST_SUITE_P(States, ReadyMarks, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

TEST_F(BaseBuildingTest, MarksShowTheBuildPicturesAtLevelZeroAndTheUpgradePicturesAbove) {
    TestFactory* building = Factory(0);
    EXPECT_EQ(building->GetReadyMark()->GetTexturePath(), CBaseBuilding::kBuildReadyImage);
    // SetLevel alone swaps the pictures; no refresh of the marks is needed.
    building->SetLevel(1, false);
    EXPECT_EQ(building->GetReadyMark()->GetTexturePath(), CBaseBuilding::kUpgradeReadyImage);
    EXPECT_EQ(building->GetUnreadyMark()->GetTexturePath(), CBaseBuilding::kUpgradeUnreadyImage);
    // Back down to 0, as damage may do: the build pictures have to return for both marks.
    building->SetLevel(0, true);
    EXPECT_EQ(building->GetReadyMark()->GetTexturePath(), CBaseBuilding::kBuildReadyImage);
    EXPECT_EQ(building->GetUnreadyMark()->GetTexturePath(), CBaseBuilding::kBuildUnreadyImage);
}

TEST_F(BaseBuildingTest, BecomingPayableThroughTheStockBurstsAndChimesOnce) {
    TestFactory* building = Factory(0);
    CObjectsConfig::GetInstance()->GetConfig("test_factory_0").needs = {{"wood", 2}};
    layer->AddChild(building);
    Stock().Init(0, 0, 0, 0, 0);
    // Settles the starting state. The burst belongs to the change from unready to ready, so the
    // building must first be known as unready.
    scene->GetField().RefreshMarks(0);
    ASSERT_TRUE(building->GetUnreadyMark()->IsVisible());

    // One of the two wood needed. The stock tells the buildings of the change itself, so no
    // refresh follows here.
    Stock().Add(E_RESOURCE_WOOD, 1);
    EXPECT_FALSE(building->GetReadyMark()->IsVisible());
    EXPECT_EQ(Played(CBaseBuilding::kReadySound), 0);

    Stock().Add(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(building->GetReadyMark()->IsVisible());
    EXPECT_FALSE(building->GetUnreadyMark()->IsVisible());
    // The whole burst is out at once, before any frame has run.
    EXPECT_EQ(building->GetReadyEffect()->GetLiveCount(), CBaseBuilding::kReadyBurst);
    EXPECT_EQ(Played(CBaseBuilding::kReadySound), 1);
    // It pulses up and back to the marks' scale.
    Frame(building, 0.2f);
    EXPECT_NEAR(building->GetReadyMark()->GetScale().x, 0.9f, 1e-3f);
    for (int i = 0; i < 3; ++i) Frame(building, 0.1f);
    EXPECT_NEAR(building->GetReadyMark()->GetScale().x, CBaseBuilding::kMarkScale, 1e-3f);

    // Still payable: no second burst.
    Stock().Add(E_RESOURCE_WOOD, 1);
    EXPECT_EQ(Played(CBaseBuilding::kReadySound), 1);
}

TEST_F(BaseBuildingTest, BecomingPayableAtTheLevelStartIsQuiet) {
    TestFactory* building = Factory(0);
    CObjectsConfig::GetInstance()->GetConfig("test_factory_0").needs = {{"wood", 2}};
    layer->AddChild(building);
    Stock().Init(0, 0, 0, 0, 0);
    scene->GetField().RefreshMarks(0);
    ASSERT_FALSE(building->GetReadyMark()->IsVisible());
    // Init followed by a refresh is how a level begins. It goes from unready to ready just as Add
    // does, but without sparks and sound, or a level could open with a burst at each payable
    // building.
    Stock().Init(0, 5, 0, 0, 0);
    scene->GetField().RefreshMarks(0);
    EXPECT_TRUE(building->GetReadyMark()->IsVisible());
    EXPECT_EQ(building->GetReadyEffect()->GetLiveCount(), 0);
    EXPECT_EQ(Played(CBaseBuilding::kReadySound), 0);
}

// Where a mark must stand for a building type, mirrored or not.
struct PlaceCase {
    const char* name;
    const char* type;
    bool flipped;
    // The marks keep 10 inside the bounds: 100 + 50 - 10 = 140 on the right and 100 - 40 + 10 = 70
    // on the left. The mirrored home building changes sides.
    float x;
};

// Bounds -40 .. 50 around a building at x 100.
const PlaceCase kPlaceCases[] = {
    {"RightInsideTheBounds", "test_factory", false, 140.0f},
    {"HomeBuildingLeftInside", "building_main", false, 70.0f},
    {"MirroredHomeBuildingRightInside", "building_main", true, 140.0f},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class MarkPlacing : public BaseBuildingTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MarkPlacing, MarksStandOnTheOrderLayerInsideTheBoundsAndBobForEver) {
    const PlaceCase& c = GetParam();
    TestFactory* building =
        Factory(std::string("x='100' y='200' level='1'") + (c.flipped ? " flip='true'" : ""), 3,
                CBaseBuilding::Kind_Factory, c.type);
    SObjectConfig& record = CObjectsConfig::GetInstance()->GetConfig(std::string(c.type) + "_1");
    record.boundsLeft = -40.0f;
    record.boundsRight = 50.0f;
    // The bounds were written after loading, so the marks have to be placed again with the new
    // values.
    building->UpdateRequirements();
    layer->AddChild(building);

    ui::CBaseWidget* arrows = scene->GetArrowsContainer();
    for (ui::CBaseWidget* mark : {static_cast<ui::CBaseWidget*>(building->GetReadyMark()),
                                  static_cast<ui::CBaseWidget*>(building->GetUnreadyMark()),
                                  static_cast<ui::CBaseWidget*>(building->GetReadyEffect())}) {
        // The marks hang on the scene's layer and not on the building, so their positions are the
        // scene's own and the building's y of 200 appears unchanged.
        EXPECT_EQ(mark->GetParent(), arrows);
        EXPECT_FLOAT_EQ(mark->GetPosition().x, c.x);
        EXPECT_FLOAT_EQ(mark->GetPosition().y, 200.0f);
    }
    EXPECT_FLOAT_EQ(building->GetReadyMark()->GetScale().x, CBaseBuilding::kMarkScale);
    EXPECT_FLOAT_EQ(building->GetUnreadyMark()->GetScale().z, CBaseBuilding::kMarkScale);

    ASSERT_NE(building->GetBobQueue(), nullptr);
    EXPECT_EQ(building->GetBobQueue()->GetRepeatType(), QVX::stratum::helpers::RepeatType_Unlimited);
    // Up 10 and back in 1.8 s, over and over: each 2 s window sees both ends.
    for (int round = 0; round < 3; ++round) {
        // y grows downwards, so the top is the smallest value. The starting values are far outside
        // and give way to the first frame.
        float top = 1e9f, bottom = -1e9f, effectTop = 1e9f;
        // 40 frames of 0.05 s are 2 s, a little more than one bob of 1.8 s, so both ends fall into
        // the window wherever it starts.
        for (int i = 0; i < 40; ++i) {
            Frame(building, 0.05f);
            top = std::min(top, building->GetReadyMark()->GetPosition().y);
            bottom = std::max(bottom, building->GetUnreadyMark()->GetPosition().y);
            effectTop = std::min(effectTop, building->GetReadyEffect()->GetEmissionOffset().y);
        }
        EXPECT_NEAR(top, 190.0f, 0.05f) << round;
        EXPECT_NEAR(bottom, 200.0f, 0.05f) << round;
        // The effect itself stays in place and moves its emission point instead, from 0 to -10.
        // New sparks thus follow the mark.
        EXPECT_NEAR(effectTop, -10.0f, 0.05f) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, MarkPlacing, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(BaseBuildingTest, DestroyedBuildingTakesItsMarksAlong) {
    TestFactory* building = Factory(1);
    layer->AddChild(building);
    ui::CBaseWidget* ready = building->GetReadyMark();
    // The marks are children of another container and would not go with the building on their own;
    // it has to destroy them.
    building->Destroy();
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    EXPECT_FALSE(QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(ready));
    // The layer no longer lists them.
    EXPECT_TRUE(scene->GetArrowsContainer()->GetChildren().empty());
    // Walks the layer once more after the flush, which would fail on a dead mark still in its
    // list.
    Frame(scene->GetArrowsContainer());
}

// ---- orders, panel, load and save ----

TEST_F(BaseBuildingTest, ClickOrdersAWorkerBelowTheMaxLevelOnly) {
    TestFactory* building = Factory(2);
    building->OnClick();
    EXPECT_EQ(Orders(), std::vector<std::string>{"4/0"});
    // Clears the first building's order, so the empty list below speaks for the second one.
    Queue()->Reset();
    TestFactory* maxed = Factory(3);
    maxed->OnClick();
    EXPECT_TRUE(Orders().empty());
    MissingList missing;
    // Even with a price on record, a building at its max level has nothing to buy, so the payment
    // succeeds and does not ask for the gold.
    CObjectsConfig::GetInstance()->GetConfig("test_factory_3").needs = {{"gold", 99}};
    EXPECT_TRUE(maxed->PayRequirements(missing, false));
    maxed->OnHit();
    // The blow of the worker's tool is heard at the max level too, since a maxed building can
    // still be repaired.
    EXPECT_EQ(Played("game_hit_repair"), 1);
}

// A building's kind and level, and the panel lines expected of it; an empty list means it writes
// nothing.
struct PanelCase {
    const char* name;
    int kind;
    int level;
    std::vector<std::string> lines;
};

// Below the max level the panel announces the stock still to come, at the max level what the
// building gives now. The home building has no product and stays silent.
const PanelCase kPanelCases[] = {
    {"ComingProduct", CBaseBuilding::Kind_Factory, 1,
     {"caption 4 5 game_object_description_will_give", "item 4 wood 3"}},
    {"MaxedGivesNow", CBaseBuilding::Kind_Cellar, 3, {"caption 4 2 info_panel_gives", "item 4 gold 1"}},
    {"NoProducer", CBaseBuilding::Kind_Main, 1, {}},
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelBottom : public BaseBuildingTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelBottom, ProducersAnnounceTheirProduct) {
    const PanelCase& c = GetParam();
    TestFactory* building = Factory(c.level, 3, c.kind);
    SObjectConfig& record = CObjectsConfig::GetInstance()->GetConfig("test_factory_" + std::to_string(c.level));
    // Both lists are filled with different goods, so the text shows which of them was chosen.
    record.stock = {{"wood", 3}};
    record.gives = {{"gold", 1}};
    RecordingPanel panel;
    int line = 4;
    building->FillInfoPanelBottom(&panel, line);
    EXPECT_EQ(panel.log, c.lines);
    EXPECT_EQ(line, c.lines.empty() ? 4 : 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelBottom, ::testing::ValuesIn(kPanelCases),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

// Attributes as they might stand in a level file, the level they must lead to, and whether the log
// has to mention them.
struct LevelCase {
    const char* name;
    const char* attributes;
    int level;
    bool reported;
};

// The max level at load is 3.
const LevelCase kLevelCases[] = {
    {"Absent", "", 0, false},
    {"Decimal", "level='2'", 2, false},
    {"Hex", "level='0x3'", 3, false},
    {"Negative", "level='-1'", 0, true},
    {"AboveTheMax", "level='7'", 3, true},
    {"HexAboveTheMax", "level='0x10'", 3, true},
    {"BeyondAnInt", "level='99999999999'", 3, true},
    {"NotANumber", "level='two'", 0, true},
    {"BadProductPoint", "level='1' product_x='left' product_y='inf'", 1, true},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LoadedLevel : public BaseBuildingTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LoadedLevel, BadValuesAreReportedAndClamped) {
    const LevelCase& c = GetParam();
    // The values are read and reported while the building loads, so the capture surrounds its
    // making.
    testing::internal::CaptureStdout();
    TestFactory* building = Factory(c.attributes);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    // A number out of range goes to the nearer end: -1 becomes 0, 0x10 is 16 and becomes 3, and a
    // number too big for an int becomes 3 as well. Text that is no number gives 0.
    EXPECT_EQ(building->GetLevel(), c.level);
    EXPECT_EQ(building->IsHideRequirements(), c.level >= 3);
    // No row has a usable product point. Words and infinity fall back to 0, and so does a missing
    // attribute, while a valid level beside them is kept.
    EXPECT_EQ(building->GetProductPoint().x, 0.0f);
    EXPECT_EQ(building->GetProductPoint().y, 0.0f);
    int reports = 0;
    // The comparison adds 1 for each error line that names the building's type, so a message that
    // does not say where the fault lies does not count.
    for (const std::string& line : errors) reports += line.find("test_factory") != std::string::npos;
    // Only whether something was reported is compared, since one row has two bad values.
    EXPECT_EQ(reports > 0, c.reported);
}

INSTANTIATE_TEST_SUITE_P(Values, LoadedLevel, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST_F(BaseBuildingTest, SavesItsLevelAndProductPointForTheNextLoad) {
    // The level goes in as hexadecimal and is saved as plain decimal, which the comparison with
    // "2" below relies on.
    TestFactory* building = Factory("level='0x2' product_x='12.5' product_y='-4'");
    EXPECT_EQ(building->GetProductPoint().x, 12.5f);
    EXPECT_EQ(building->GetProductPoint().y, -4.0f);
    // The description id is the type followed by the level, the same form as the names of the
    // config records.
    EXPECT_EQ(building->GetDescriptionId(), "test_factory_2");
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("object");
    // The test supplies type and point itself and then checks what the building adds: its level
    // and product point.
    node.append_attribute("type") = "test_factory";
    node.append_attribute("point") = 2;
    building->SaveToNode(node);
    EXPECT_STREQ(node.attribute("level").value(), "2");
    // Made without Factory. Its own max level of 3 leaves room for the saved 2, which would
    // otherwise be clamped.
    TestFactory* again = Make<TestFactory>();
    again->LoadFromNode(node);
    EXPECT_EQ(again->GetLevel(), 2);
    EXPECT_EQ(again->GetProductPoint().x, 12.5f);
    EXPECT_EQ(again->GetProductPoint().y, -4.0f);
}

}  // namespace
