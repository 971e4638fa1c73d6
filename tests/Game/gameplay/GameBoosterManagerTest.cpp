/*
 * Tests the boosters from their file records to their effects: what is worn at load, the cycle of
 * charging, ready and acting, the swap of a pair, the hover texts, the saved slots and bad input.
 * The fixture turns records into file values, loads them into a manager, steps its time by hand
 * and sends it button clicks. Results are read from the boosters' state, the counters of fake
 * buildings and a profile that remembers its last save. Profile slots, panel buttons and pair
 * buttons must be in place before the load, which looks them up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FieldTestSupport.h"
#include "MemoryFileSystem.h"
#include "OutputLines.h"
#include "core/BasePlayer.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/ItemNames.h"
#include "gameplay/SceneDuskmoor.h"
#include "particles/EmmiterWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace {

using field_test::FieldTest;
using QVX::stratum::ui::CBaseWidget;
using QVX::Vector;
namespace ui = QVX::stratum::ui;

// Keeps the slots, counts the saves and the trophies.
class BoosterProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    // at() throws for a slot outside 0 to 4, so a wrong index fails the test instead of reading
    // beyond the array.
    std::string GetBoosterSlot(int slot) override { return slots.at(static_cast<size_t>(slot)); }
    void SetBoosterSlot(int slot, const std::string& id) override { slots.at(static_cast<size_t>(slot)) = id; }
    void SaveProfile() override {
        ++saves;
        // A copy of the slots as they were at the save; a slot set later without saving would
        // differ from it.
        saved = slots;
    }
    // By body slot: the tests use 0 for the head, 1 for the left hand, 2 for the leg and 4 for the
    // right hand.
    std::array<std::string, 5> slots;
    std::array<std::string, 5> saved;
    int saves = 0;
    std::map<std::string, int> trophies;
};

// What a booster button asks of a building, counted; not a widget.
class FakeBuilding : public IFieldObject {
public:
    // A negative kind makes the object an obstacle and not a building; the type is what it returns
    // as its resource id.
    FakeBuilding(int kind, int level, std::string type = "building") : kind(kind), level(level), type(std::move(type)) {}
    SGamePoint* GetPoint() const override { return nullptr; }
    void SetPoint(SGamePoint*) override {}
    SGamePoint* GetP1() const override { return nullptr; }
    SGamePoint* GetP2() const override { return nullptr; }
    float GetPercent() const override { return 0.0f; }
    bool IsAvailable() const override { return false; }
    int GetObjectClass() const override { return kind >= 0 ? 1 : 0; }
    std::string GetResourceId() const override { return type; }
    bool PayRequirements(MissingList&, bool) override { return true; }
    CQuestMark* GetQuestMark() const override { return nullptr; }
    void SetSkin(const std::string&) override {}
    void LoadFromNode(const pugi::xml_node&) override {}
    void UpdateRequirements() override { ++refreshed; }
    int GetFieldLayer() const override { return 0; }
    std::string GetInitScript() const override { return std::string(); }
    int GetBuildingKind() const override { return kind; }
    int GetBuildingLevel() const override { return level; }
    // The ask is recorded before the answer, so a building without a product still shows that it
    // was asked. The product is not used up, and a second ask would succeed again.
    bool TakeProduct(bool force) override {
        takeAsks.push_back(force);
        return productOut;
    }
    // The comma counts the call first and then returns producing, so an idle factory is counted as
    // asked even though it answers false.
    bool FinishProductionNow() override { return ++finished, producing; }
    // Raises the level only when upgradable, and without an upper limit.
    bool CompleteUpgradeNow() override { return upgradable ? (++level, true) : false; }
    void DeliverResource() override { ++deliveries; }

    // The tests use 1 for the home, 2 for a factory, 3 for a cellar and -1 for obstacles.
    int kind;
    // Level 0 means not built yet.
    int level;
    std::string type;
    bool productOut = true;
    bool producing = true;
    bool upgradable = true;
    std::vector<bool> takeAsks;
    int finished = 0;
    int deliveries = 0;
    int refreshed = 0;
};

// The manager's own reports among the console's error lines.
std::vector<std::string> BoosterErrors(const std::string& output) {
    std::vector<std::string> errors = ErrorLines(output);
    // Other parts, such as the values store, also print error lines; dropping those lets the tests
    // expect exact counts of the manager's own reports.
    errors.erase(std::remove_if(errors.begin(), errors.end(),
                                [](const std::string& line) { return line.find("Boosters: ") == std::string::npos; }),
                 errors.end());
    return errors;
}

// One booster as the file describes it; its place in the list is its number in the file's keys and
// the tag of its button.
struct SRecord {
    const char* id;
    const char* type;
    // The booster is available from this level on: with 5 it is off at level 4 and on at level 5.
    int firstLevel;
    float effect;
    // In seconds; 0 is an immediate effect that goes straight back to charging, and kOncePerLevel
    // uses the booster up for the level.
    float effectTime;
    // In seconds; 0 makes a passive booster that acts whenever it is worn and available, without a
    // click.
    float cooldown;
};

// The manager here is not driven by the application's clock: tests advance it through Run and
// click through Click. Both use the manager member, so a test that needs another manager there
// assigns it.
class BoosterTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        auto owned = std::make_unique<BoosterProfile>();
        // The bare pointer is taken before the players manager becomes the owner.
        profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        scene->SetLevelId(4);
        scene->SetWaitingForStart(false);
        panel = Make("panel", CSceneDuskmoor::kBoosterPanelTag);
        manager = CGameBoosterManager::Create();
        made.push_back(manager);
        scene->SetBoosterManager(manager);
    }
    void TearDown() override {
        // The field was given bare pointers to buildings that the fixture owns, so it is emptied
        // before the rest is taken down.
        scene->GetField().Clear();
        FieldTest::TearDown();
    }

    // The file's values for the records, in order.
    static QVX::CValuesStore File(const std::vector<SRecord>& records) {
        QVX::CValuesStore values;
        values.SetInt("boosters_count", static_cast<int>(records.size()));
        for (size_t n = 0; n < records.size(); ++n) {
            // Record 1, for example, writes its effect time under "booster_1_effect_time".
            const std::string key = "booster_" + std::to_string(n) + "_";
            values.SetString(key + "id", records[n].id);
            values.SetString(key + "type", records[n].type);
            values.SetInt(key + "first_level", records[n].firstLevel);
            values.SetFloat(key + "effect", records[n].effect);
            values.SetFloat(key + "effect_time", records[n].effectTime);
            values.SetFloat(key + "cooldown", records[n].cooldown);
        }
        return values;
    }
    // A panel button with tag n and its charge, looks and burst.
    ui::CButtonWidget* AddButton(int n) {
        auto* button = ui::CButtonWidget::Create();
        // The manager matches a button to a booster by this tag, which is the booster's number in
        // the file.
        button->SetTag(n);
        for (int tag : {CGameBoosterManager::kFillTag, CGameBoosterManager::kReadyLookTag,
                        CGameBoosterManager::kChargingLookTag}) {
            ui::CImageWidget* part = ui::CImageWidget::Create();
            part->SetTag(tag);
            button->AddChild(part);
        }
        auto* burst = QVX::stratum::particles::CEmmiterWidget::Create();
        burst->SetTag(CGameBoosterManager::kBurstTag);
        button->AddChild(burst);
        panel->AddChild(button);
        return button;
    }
    ui::CButtonWidget* AddPair(const std::string& name) {
        auto* pair = ui::CButtonWidget::Create();
        pair->SetTag(CGameBoosterManager::kPairTag);
        // Pair buttons share one tag, so the name says which two boosters a button swaps: "0_1" is
        // the first and second record.
        pair->SetName(name);
        panel->AddChild(pair);
        return pair;
    }
    // Loads the records at the level with a button for each, and returns the console output.
    std::string Load(const std::vector<SRecord>& records, int level = 4, bool buttons = true) {
        // The buttons have to exist before the load, as that is when the manager looks for them.
        if (buttons)
            for (size_t n = 0; n < records.size(); ++n) AddButton(static_cast<int>(n));
        testing::internal::CaptureStdout();
        manager->Load(File(records), level, panel, "boosters.xml");
        return testing::internal::GetCapturedStdout();
    }
    const SGameBooster& Booster(const std::string& id) const {
        const SGameBooster* booster = manager->GetBooster(id);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The empty booster below then lets the test fail without following a
        // null pointer.
        EXPECT_NE(booster, nullptr) << id;
        static const SGameBooster none;
        return booster ? *booster : none;
    }
    void Run(float seconds, float step = 0.25f) {
        // A step of 0.25 is exact in binary, so the times add up without rounding: 39 steps give
        // 9.75 and one more gives exactly 10.
        for (float t = 0.0f; t < seconds; t += step) manager->Update(step);
    }
    // Goes straight to the handler, so a hidden button can be clicked too.
    void Click(const std::string& id) { manager->OnBoosterButton(Booster(id).button, ui::ButtonEvent_Clicked); }
    FakeBuilding& Building(int kind, int level, const std::string& type = "building") {
        // Held by pointer, so the returned reference and the field's pointer stay good when the
        // vector grows.
        buildings.push_back(std::make_unique<FakeBuilding>(kind, level, type));
        scene->GetField().AddObject(buildings.back().get());
        return *buildings.back();
    }

    BoosterProfile* profile = nullptr;
    CSceneDuskmoor* scene = nullptr;
    CBaseWidget* panel = nullptr;
    CGameBoosterManager* manager = nullptr;
    std::vector<std::unique_ptr<FakeBuilding>> buildings;
};

// ---- activation and wearing at load ----

struct ActivationCase {
    const char* name;
    int level;
    bool scriptActivates;
    bool active;
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class BoosterActivation : public BoosterTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(BoosterActivation, AFirstLevelAboveTheLevelKeepsAWornBoosterOffUnlessAScriptActivatesIt) {
    const ActivationCase& c = GetParam();
    // The slot is filled before the load, which decides from it what is worn.
    profile->slots[2] = "shoes";
    Load({{"shoes", "leg", 5, 1.5f, 0.0f, 0.0f}}, c.level);
    if (c.scriptActivates) manager->ActivateBooster("shoes");
    EXPECT_EQ(manager->IsBoosterActive("shoes"), c.active);
    // The effect is the record's own value and is returned even while the booster is inactive.
    EXPECT_EQ(manager->GetBoosterEffect("shoes"), 1.5f);
}

const ActivationCase kActivationCases[] = {
    {"BelowTheFirstLevel", 4, false, false},
    {"AtTheFirstLevel", 5, false, true},
    {"ActivatedByAScript", 4, true, true},
};
INSTANTIATE_TEST_SUITE_P(Levels, BoosterActivation, ::testing::ValuesIn(kActivationCases),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) { return info.param.name; });

TEST_F(BoosterTest, AnIdNotLoadedIsNeitherActiveNorHasAnEffect) {
    // Available from level 1 and passive, but the leg slot is empty and there is no pair, so the
    // load puts it on nobody.
    Load({{"shoes", "leg", 1, 1.5f, 0.0f, 0.0f}});
    EXPECT_FALSE(manager->IsBoosterActive("boots"));
    EXPECT_EQ(manager->GetBoosterEffect("boots"), 0.0f);
    // Loaded and available, but nobody wears it.
    EXPECT_FALSE(manager->IsBoosterActive("shoes"));
}

struct PairCase {
    const char* name;
    // Tests load at level 4, so a first level of 1 is available and 9 is not.
    int firstA;
    int firstB;
    const char* wornSlot;  // profile's "leg" slot before the load
    const char* worn;      // the one worn after it, or "" for none
    bool pairShown;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class BoosterPair : public BoosterTest, public ::testing::WithParamInterface<PairCase> {};

// The boots are the pair's first. With both available and an empty slot the boots are put on; with
// the boots at level 9 the shoes are put on and there is nothing to swap, so the button hides and
// takes no touches.
TEST_P(BoosterPair, APairWithNoneWornWearsItsFirstAndShowsItsSwapOnlyWhenBothAreAvailable) {
    const PairCase& c = GetParam();
    profile->slots[2] = c.wornSlot;
    ui::CButtonWidget* pair = AddPair("0_1");
    Load({{"boots", "leg", c.firstA, 2.0f, 0.0f, 0.0f}, {"shoes", "leg", c.firstB, 2.0f, 0.0f, 0.0f}});
    for (const char* id : {"boots", "shoes"}) EXPECT_EQ(Booster(id).worn, std::string(c.worn) == id) << id;
    EXPECT_EQ(pair->IsVisible(), c.pairShown);
    EXPECT_EQ(pair->IsCatchTouch(), c.pairShown);
    // The link to the pair's button is kept even while the button is hidden.
    EXPECT_EQ(Booster("boots").pairWidget, pair);
    // The load itself writes its choice into the profile, so an empty slot ends up holding "boots"
    // or "shoes".
    EXPECT_EQ(profile->slots[2], std::string(c.worn));
}

const PairCase kPairCases[] = {
    {"BothAvailableNoneWorn", 1, 1, "", "boots", true},
    {"BothAvailableSecondWorn", 1, 1, "shoes", "shoes", true},
    {"OnlyTheSecondAvailable", 9, 1, "", "shoes", false},
    {"NeitherAvailable", 9, 9, "", "", false},
};
INSTANTIATE_TEST_SUITE_P(Wearing, BoosterPair, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST_F(BoosterTest, TheRingIsWornOnceItIsAvailable) {
    // The ring needs neither a filled slot nor a pair: being available is enough for the load to
    // put it on and save it.
    Load({{"ring", "right_hand", 4, 1.0f, 0.0f, 0.0f}});
    EXPECT_TRUE(Booster("ring").worn);
    EXPECT_TRUE(Booster("ring").button->IsVisible());
    EXPECT_EQ(profile->saved[4], "ring");

    // The first load stored the ring in its slot; clearing it keeps the second load from finding
    // it already worn.
    profile->slots = {};
    CGameBoosterManager* earlier = CGameBoosterManager::Create();
    made.push_back(earlier);
    // First level 5 against level 4, and no panel at all, which the load accepts.
    earlier->Load(File({{"ring", "right_hand", 5, 1.0f, 0.0f, 0.0f}}), 4, nullptr, "boosters.xml");
    EXPECT_FALSE(earlier->GetBooster("ring")->worn);
}

// ---- charging, clicking, acting ----

struct BootsCase {
    const char* name;
    float cooldown;
    bool activeAtOnce;
};

void PrintTo(const BootsCase& c, std::ostream* os) { *os << c.name; }

class BootsKinds : public BoosterTest, public ::testing::WithParamInterface<BootsCase> {};

TEST_P(BootsKinds, PassiveBootsActAllTheTimeTimedOnesOnlyWhileActing) {
    const BootsCase& c = GetParam();
    profile->slots[2] = "boots";
    // A built factory, which is not what boots act on.
    Building(2, 1);
    Load({{"boots", "leg", 1, 1.5f, 10.0f, c.cooldown}});
    EXPECT_EQ(manager->IsBoosterActive("boots"), c.activeAtOnce);
    // One second past the cooldown, so the timed boots are ready: 21 s against 20.
    Run(c.cooldown + 1.0f);
    EXPECT_EQ(manager->IsBoosterActive("boots"), c.activeAtOnce);
    // No building is what the boots act on: a ready click leaves them ready and off.
    Click("boots");
    EXPECT_EQ(manager->IsBoosterActive("boots"), c.activeAtOnce);
    // The passive boots act while their state stays charging, so activity cannot be read from the
    // state alone.
    EXPECT_EQ(Booster("boots").state, c.activeAtOnce ? SGameBooster::State_Charging : SGameBooster::State_Ready);
}

const BootsCase kBootsCases[] = {{"Passive", 0.0f, true}, {"Timed", 20.0f, false}};
INSTANTIATE_TEST_SUITE_P(Kinds, BootsKinds, ::testing::ValuesIn(kBootsCases),
                         [](const ::testing::TestParamInfo<BootsCase>& info) { return info.param.name; });

TEST_F(BoosterTest, AnActiveBoosterChargesThenActsForItsEffectTimeThenChargesAgain) {
    profile->slots[1] = "fast_house";
    // A fast_house click needs a built factory to take effect.
    FakeBuilding& factory = Building(2, 1);
    Load({{"fast_house", "left_hand", 1, 2.0f, 5.0f, 10.0f}});
    // The reference is read again after each step and sees the live booster.
    const SGameBooster& booster = Booster("fast_house");
    ASSERT_TRUE(booster.button->IsVisible());
    Run(9.75f);
    EXPECT_EQ(booster.state, SGameBooster::State_Charging);
    // A click while charging does nothing at all.
    Click("fast_house");
    EXPECT_EQ(booster.state, SGameBooster::State_Charging);
    // Reading through operator[] adds the id with 0; this checks the count, not that the entry is
    // missing.
    EXPECT_EQ(profile->trophies["trophy_4"], 0);
    EXPECT_TRUE(sounds.played.empty());
    // The last quarter second makes the charge exactly 10, the cooldown, and that is enough to be
    // ready.
    Run(0.25f);
    EXPECT_EQ(booster.state, SGameBooster::State_Ready);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_craft_activated"});
    EXPECT_FALSE(booster.fill->IsVisible());
    EXPECT_FALSE(manager->IsBoosterActive("fast_house"));

    Click("fast_house");
    EXPECT_TRUE(manager->IsBoosterActive("fast_house"));
    EXPECT_EQ(profile->trophies["trophy_4"], 1);
    EXPECT_EQ(manager->GetUsedBoostersCount(), 1);
    EXPECT_TRUE(manager->GetHudEmitter(0)->IsVisible());
    // Exactly the effect time: the effect ends at 5 s and the next charge begins.
    Run(5.0f);
    EXPECT_FALSE(manager->IsBoosterActive("fast_house"));
    EXPECT_EQ(booster.state, SGameBooster::State_Charging);
    EXPECT_TRUE(booster.chargingLook->IsVisible());
    // The booster acts through its effect value and leaves the factory's level alone.
    EXPECT_EQ(factory.level, 1);
}

TEST_F(BoosterTest, PlayWaitsForTheFirstClick) {
    profile->slots[1] = "hands";
    Load({{"hands", "left_hand", 1, 1.0f, 0.0f, 1.0f}});
    scene->SetWaitingForStart(true);
    // Twice the cooldown, so the booster would be ready if waiting did not hold its time.
    Run(2.0f);
    EXPECT_EQ(Booster("hands").state, SGameBooster::State_Charging);
    scene->SetWaitingForStart(false);
    Run(2.0f);
    EXPECT_EQ(Booster("hands").state, SGameBooster::State_Ready);
}

TEST_F(BoosterTest, AFastHouseClickWithNoBuiltFactoryChangesNothing) {
    profile->slots[1] = "fast_house";
    // An unbuilt factory, a built cellar and a home: none of them is a built factory.
    Building(2, 0);
    Building(3, 1);
    Building(1, 2);
    Load({{"fast_house", "left_hand", 1, 2.0f, 5.0f, 1.0f}});
    Run(1.0f);
    ASSERT_EQ(Booster("fast_house").state, SGameBooster::State_Ready);
    Click("fast_house");
    // A click with nothing to act on keeps the charge, so the player can click again once there is
    // a target.
    EXPECT_EQ(Booster("fast_house").state, SGameBooster::State_Ready);
    EXPECT_FALSE(manager->IsBoosterActive("fast_house"));
    EXPECT_EQ(manager->GetUsedBoostersCount(), 0);
    EXPECT_TRUE(profile->trophies.empty());
    EXPECT_FALSE(manager->GetHudEmitter(0)->IsVisible());
}

TEST_F(BoosterTest, AnEffectTimeOf999HidesTheButtonUntilTheNextLevel) {
    profile->slots[1] = "clock";
    FakeBuilding& home = Building(1, 0);
    const std::vector<SRecord> file = {{"clock", "left_hand", 1, 8.0f, SGameBooster::kOncePerLevel, 1.0f}};
    Load(file);
    Run(1.0f);
    Click("clock");
    // The home takes the delivery even at level 0.
    EXPECT_EQ(home.deliveries, 1);
    EXPECT_EQ(Booster("clock").state, SGameBooster::State_UsedUp);
    EXPECT_FALSE(Booster("clock").button->IsVisible());
    // Neither a refresh nor more time may bring back the button of a used-up booster.
    manager->RefreshButtons();
    Run(5.0f);
    EXPECT_FALSE(Booster("clock").button->IsVisible());
    Click("clock");
    // Still one delivery: the second click reached the handler but found the booster used up.
    EXPECT_EQ(home.deliveries, 1);

    // The next level's manager starts it charging again.
    CGameBoosterManager* next = CGameBoosterManager::Create();
    made.push_back(next);
    // The same panel and buttons are used again, and the profile still has the clock in its slot.
    next->Load(File(file), 5, panel, "boosters.xml");
    EXPECT_EQ(next->GetBooster("clock")->state, SGameBooster::State_Charging);
    EXPECT_TRUE(next->GetBooster("clock")->button->IsVisible());
}

TEST_F(BoosterTest, TheHatTakesTheWaitingProductsOfBuiltProducersAndCountsEach) {
    profile->slots[0] = "hat";
    FakeBuilding& factory = Building(2, 1);
    FakeBuilding& cellar = Building(3, 1);
    FakeBuilding& unbuilt = Building(2, 0);
    FakeBuilding& empty = Building(2, 2);
    // A built factory with nothing to take, so it must not add to the trophy count.
    empty.productOut = false;
    FakeBuilding& home = Building(1, 1);
    Load({{"hat", "head", 1, 1.0f, 20.0f, 1.0f}});
    Run(1.0f);
    Click("hat");
    // One ask, not forced.
    EXPECT_EQ(factory.takeAsks, std::vector<bool>{false});
    EXPECT_EQ(cellar.takeAsks, std::vector<bool>{false});
    EXPECT_TRUE(unbuilt.takeAsks.empty());
    EXPECT_TRUE(home.takeAsks.empty());
    // Two products taken, from the factory and the cellar, count two; the empty factory and the
    // buildings not asked count nothing.
    EXPECT_EQ(profile->trophies["trophy_4"], 2);
    EXPECT_TRUE(manager->IsBoosterActive("hat"));
}

TEST_F(BoosterTest, TheCrownRaisesTheBuildingsThenGivesTheHat) {
    profile->slots[0] = "crown";
    FakeBuilding& factory = Building(2, 1);
    FakeBuilding& home = Building(1, 0);
    FakeBuilding& cellar = Building(3, 1);
    ui::CButtonWidget* pair = AddPair("0_1");
    // The hat is the pair's first, but the filled slot decides, so the crown is worn at the start.
    Load({{"hat", "head", 1, 1.0f, 20.0f, 30.0f}, {"crown", "head", 1, 1.0f, SGameBooster::kOncePerLevel, 1.0f}});
    ASSERT_TRUE(Booster("crown").worn);
    ASSERT_FALSE(Booster("hat").worn);
    ASSERT_TRUE(pair->IsVisible());
    Run(1.0f);
    Click("crown");
    // The factory goes from 1 to 2 and the home from 0 to 1, while the cellar is left alone; those
    // two raised buildings are the trophy count of 2.
    EXPECT_EQ(factory.level, 2);
    EXPECT_EQ(home.level, 1);
    EXPECT_EQ(cellar.level, 1);
    EXPECT_FALSE(Booster("crown").worn);
    EXPECT_TRUE(Booster("hat").worn);
    EXPECT_TRUE(Booster("hat").button->IsVisible());
    EXPECT_FALSE(Booster("crown").button->IsVisible());
    // With the crown used up there is nothing left to swap back to, so the swap button goes as
    // well.
    EXPECT_FALSE(pair->IsVisible());
    EXPECT_FALSE(pair->IsCatchTouch());
    EXPECT_EQ(profile->saved[0], "hat");
    EXPECT_EQ(profile->trophies["trophy_4"], 2);
}

TEST_F(BoosterTest, HandsFinishEveryRunningProductionOfBuiltFactories) {
    profile->slots[1] = "hands";
    FakeBuilding& running = Building(2, 1);
    FakeBuilding& idle = Building(2, 1);
    idle.producing = false;
    FakeBuilding& cellar = Building(3, 1);
    Load({{"hands", "left_hand", 1, 1.0f, 0.0f, 1.0f}});
    Run(1.0f);
    Click("hands");
    EXPECT_EQ(running.finished, 1);
    // The idle factory is asked too but answers false, so the trophy below advances by 1 and not
    // by 2.
    EXPECT_EQ(idle.finished, 1);
    EXPECT_EQ(cellar.finished, 0);
    EXPECT_EQ(profile->trophies["trophy_4"], 1);
    // An immediate effect charges again at once.
    EXPECT_EQ(Booster("hands").state, SGameBooster::State_Charging);
    // The click restarts the charge from zero; nothing of the old second is kept.
    EXPECT_EQ(Booster("hands").timer, 0.0f);
}

TEST_F(BoosterTest, TheThirdBoosterUsedInALevelCountsTheComboTrophy) {
    profile->slots = {"hat", "hands", "", "", "clock"};
    // The factory gives the hat and the hands something to act on, and the home does so for the
    // clock.
    Building(2, 1);
    Building(1, 1);
    Load({{"hat", "head", 1, 1.0f, 20.0f, 1.0f}, {"hands", "left_hand", 1, 1.0f, 0.0f, 1.0f},
          {"clock", "right_hand", 1, 8.0f, 0.0f, 1.0f}});
    Run(1.0f);
    Click("hands");
    Click("clock");
    // count() is used because operator[] would add the id and hide whether it was ever awarded.
    EXPECT_EQ(profile->trophies.count("trophy_23"), 0u);
    Click("hat");
    EXPECT_EQ(manager->GetUsedBoostersCount(), 3);
    EXPECT_EQ(profile->trophies["trophy_23"], 1);
}

// Hands the hover texts to the test.
class HoverBoosters : public CGameBoosterManager {
public:
    // CreateWidget builds the object inside CBaseWidget, which is why that class is a friend of
    // the private constructor below.
    static HoverBoosters* Create() { return CreateWidget<HoverBoosters>(); }
    std::vector<std::string> log;

protected:
    void ShowHoverText(const std::string& textId, int panelTag) override {
        log.push_back("show " + textId + " " + std::to_string(panelTag));
    }
    void HideHoverText(int panelTag) override { log.push_back("hide " + std::to_string(panelTag)); }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    HoverBoosters() = default;
};

TEST_F(BoosterTest, HoveringAButtonShowsItsTextOnceAndLeavingHidesIt) {
    HoverBoosters* hover = HoverBoosters::Create();
    made.push_back(hover);
    scene->SetBoosterManager(hover);
    profile->slots = {"hat", "", "", "", "ring"};
    AddButton(0);
    AddButton(1);
    // From here on the helpers work on this manager instead of the one made in SetUp.
    manager = hover;
    manager->Load(File({{"hat", "head", 1, 1.0f, 20.0f, 30.0f}, {"ring", "right_hand", 1, 1.0f, 0.0f, 0.0f}}), 4,
                  panel, "boosters.xml");
    ui::CButtonWidget* ring = Booster("ring").button;
    ring->SetSize(Vector(40.0f, 40.0f, 0.0f));
    ring->SetPosition(Vector(300.0f, 300.0f, 0.0f));
    // Lays the panel out before its buttons are searched for.
    Frame(panel, 0.0f);
    // Wherever the layout put it: a point the button answers to.
    Vector inside(-1.0f, -1.0f, 0.0f);
    // The button is 40 units wide and high, so a grid of 8 cannot miss it where it lies inside the
    // 1024 by 768 area.
    for (int y = 0; y < 768 && inside.x < 0.0f; y += 8)
        for (int x = 0; x < 1024 && inside.x < 0.0f; x += 8)
            if (ring->HitTest(Vector(float(x), float(y), 0.0f))) inside = Vector(float(x), float(y), 0.0f);
    ASSERT_GE(inside.x, 0.0f);
    // The corner is where the pointer goes to leave the button, so it must lie outside.
    ASSERT_FALSE(ring->HitTest(Vector(0.0f, 0.0f, 0.0f)));
    m_app.GetInput().SetMousePosition(int(inside.x), int(inside.y), false);
    // Two updates with the pointer on the button, yet the log below has a single show: the text is
    // shown on entering, not at each update.
    Run(0.5f);
    m_app.GetInput().SetMousePosition(0, 0, false);
    Run(0.25f);
    // The hat comes first in id order, so the ring stands at HUD index 1.
    EXPECT_EQ(hover->log, (std::vector<std::string>{"show booster_ring_text 5001", "hide 5001"}));
}

// ---- the profile ----

TEST_F(BoosterTest, WearingSavesTheSlotOfItsTypeAndTakingOffKeepsIt) {
    Load({{"shoes", "leg", 1, 1.5f, 0.0f, 0.0f}, {"hat", "hat_rack", 1, 1.0f, 5.0f, 10.0f}});
    // Taken after the load, which may save on its own.
    const int before = profile->saves;
    manager->WearBooster("shoes");
    EXPECT_EQ(profile->saves, before + 1);
    EXPECT_EQ(profile->saved[2], "shoes");
    EXPECT_TRUE(manager->IsBoosterActive("shoes"));
    manager->UnwearBooster("shoes");
    EXPECT_FALSE(manager->IsBoosterActive("shoes"));
    EXPECT_FALSE(Booster("shoes").button->IsVisible());
    // Taking a booster off leaves its id in the profile, so the slot still names it for a later
    // load.
    EXPECT_EQ(profile->slots[2], "shoes");
    // A body slot name outside the five counts as the leg.
    manager->WearBooster("hat");
    EXPECT_EQ(profile->saved[2], "hat");
    // A booster with a cooldown starts charging when it is put on, while the shoes above acted at
    // once.
    EXPECT_EQ(Booster("hat").state, SGameBooster::State_Charging);
}

TEST_F(BoosterTest, TheSwapHandsTheChargeOverAndItsSecondBranchAsksTheSecondsCooldown) {
    profile->slots[1] = "hands";
    ui::CButtonWidget* pair = AddPair("0_1");
    Load({{"hands", "left_hand", 1, 1.0f, 0.0f, 10.0f}, {"fast_house", "left_hand", 1, 2.0f, 5.0f, 20.0f}});
    Run(4.0f);
    manager->OnPairButton(pair, ui::ButtonEvent_Clicked);
    EXPECT_FALSE(Booster("hands").worn);
    EXPECT_TRUE(Booster("fast_house").worn);
    // The swap passes on the charge less 0.01: 4.0 becomes 3.99. After one more second it is 4.99,
    // and swapping back gives 4.98.
    EXPECT_FLOAT_EQ(Booster("fast_house").timer, 3.99f);
    EXPECT_EQ(profile->saved[1], "fast_house");
    Run(1.0f);
    manager->OnPairButton(pair, ui::ButtonEvent_Clicked);
    EXPECT_TRUE(Booster("hands").worn);
    EXPECT_FLOAT_EQ(Booster("hands").timer, 4.98f);
    // Only the click event swaps.
    manager->OnPairButton(pair, ui::ButtonEvent_ClickedDisabled);
    EXPECT_TRUE(Booster("hands").worn);
}

TEST_F(BoosterTest, ASwapBackToATimedBoosterFromAPassiveOneLeavesItsChargeAtZero) {
    profile->slots[2] = "shoes";
    ui::CButtonWidget* pair = AddPair("0_1");
    // The shoes are passive and have no charge to hand over, so the boots start from zero despite
    // the 3 s played.
    Load({{"boots", "leg", 1, 1.5f, 5.0f, 10.0f}, {"shoes", "leg", 1, 1.5f, 0.0f, 0.0f}});
    Run(3.0f);
    manager->OnPairButton(pair, ui::ButtonEvent_Clicked);
    EXPECT_TRUE(Booster("boots").worn);
    EXPECT_EQ(Booster("boots").timer, 0.0f);
}

TEST_F(BoosterTest, TheCoatRefreshesSnagsAndDeadTreesWhenWornAndTakenOff) {
    // These are obstacles, kind -1, and are told apart by their resource id.
    FakeBuilding& snag = Building(-1, 0, "obstacle_snag_2");
    FakeBuilding& tree = Building(-1, 0, "obstacle_dead_tree");
    FakeBuilding& rock = Building(-1, 0, "obstacle_rock");
    Load({{"coat", "body", 1, 1.0f, 0.0f, 0.0f}});
    manager->WearBooster("coat");
    manager->UnwearBooster("coat");
    // Once for putting the coat on and once for taking it off.
    EXPECT_EQ(snag.refreshed, 2);
    EXPECT_EQ(tree.refreshed, 2);
    EXPECT_EQ(rock.refreshed, 0);
}

// ---- what the files and the panel may get wrong ----

TEST_F(BoosterTest, ACountAbove100IsCutAndSaidSo) {
    QVX::CValuesStore values;
    values.SetInt("boosters_count", 2000000000);
    // The last number still read when the count is cut to 100; number 100 below is the first one
    // beyond it.
    values.SetString("booster_99_id", "last");
    values.SetString("booster_100_id", "beyond");
    testing::internal::CaptureStdout();
    int count = 0;
    const auto boosters = CGameBoosterManager::ReadBoosters(values, 1, "boosters.xml", count);
    const std::vector<std::string> errors = BoosterErrors(testing::internal::GetCapturedStdout());
    EXPECT_EQ(count, CGameBoosterManager::kMaxBoosters);
    // Numbers without an id give no booster, so a single one comes out of a hundred.
    ASSERT_EQ(boosters.size(), 1u);
    EXPECT_EQ(boosters[0].id, "last");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("above 100"), std::string::npos) << errors[0];
}

TEST_F(BoosterTest, ABoosterWithoutAButtonPlaysWithoutOne) {
    profile->slots[2] = "boots";
    Building(2, 1);
    // Only the second record gets a button, and the load below is told to add none itself.
    AddButton(1);
    const std::string output = Load({{"boots", "leg", 1, 1.5f, 0.0f, 0.0f}, {"fast_house", "left_hand", 1, 2.0f, 5.0f, 1.0f}}, 4, false);
    const std::vector<std::string> errors = BoosterErrors(output);
    ASSERT_EQ(errors.size(), 1u) << output;
    EXPECT_NE(errors[0].find("'boots' has no button with tag 0"), std::string::npos) << errors[0];
    EXPECT_EQ(Booster("boots").button, nullptr);
    EXPECT_TRUE(manager->IsBoosterActive("boots"));
    // Each of these would touch the button and its looks, which the boots do not have.
    manager->WearBooster("boots");
    manager->UnwearBooster("boots");
    manager->WearBooster("boots");
    manager->RefreshButtons();
    Run(2.0f);
    // The boots' missing button is null as well, so a null sender must not be taken for theirs.
    manager->OnBoosterButton(nullptr, ui::ButtonEvent_Clicked);
    EXPECT_TRUE(manager->IsBoosterActive("boots"));
    // The other booster's button still works.
    manager->WearBooster("fast_house");
    Run(1.0f);
    Click("fast_house");
    EXPECT_TRUE(manager->IsBoosterActive("fast_house"));
}

TEST_F(BoosterTest, ABrokenFileIsReportedAndTheLevelPlaysWithoutBoosters) {
    MemoryFileSystem files;
    // The text breaks off in its second element. Its first one is complete, yet the count in it is
    // not used: a broken file gives nothing at all.
    files.files["xml/config/boosters.xml"] = "<elements><element id=\"boosters_count\" type=\"int\" value=\"1\"/>"
                                             "<element id=\"booster_0_id\" type=\"string\" valu";
    files.files["xml/config/boosters_lux.xml"] = "<elements><element id=\"boosters_count\" type=\"int\" value=\"1\"/>"
                                                 "<element id=\"booster_0_id\" type=\"string\" value=\"ring\"/>"
                                                 "</elements>";
    QVX::CResourceManager cache(files);
    services.cache = &cache;
    testing::internal::CaptureStdout();
    manager->LoadLevel(4, false);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(manager->GetBoosters().empty());
    // The cache and the values store say what is wrong with the file, the manager what it means.
    EXPECT_NE(output.find("ERROR: values file xml/config/boosters.xml is not valid XML"), std::string::npos) << output;
    EXPECT_EQ(BoosterErrors(output),
              std::vector<std::string>{"ERROR: Boosters: xml/config/boosters.xml: no \"boosters_count\"; the level has no boosters"});
    // An update with no boosters loaded must simply do nothing.
    Run(1.0f);
    EXPECT_FALSE(manager->IsBoosterActive("ring"));

    // The lux levels read their own file.
    CGameBoosterManager* lux = CGameBoosterManager::Create();
    made.push_back(lux);
    lux->LoadLevel(4, true);
    // The ring's record has nothing but its id, and that is enough for it to be worn and active
    // right after the load.
    EXPECT_TRUE(lux->IsBoosterActive("ring"));
    // The cache is local to this test, so the services must stop pointing to it before it is
    // destroyed.
    services.cache = nullptr;
    cache.ReleaseUnused();
}

struct PairNameCase {
    const char* name;
    const char* pairName;
};

void PrintTo(const PairNameCase& c, std::ostream* os) { *os << c.name; }

class BadPairName : public BoosterTest, public ::testing::WithParamInterface<PairNameCase> {};

TEST_P(BadPairName, HidesThatSwapButtonWithAReport) {
    ui::CButtonWidget* pair = AddPair(GetParam().pairName);
    // A correct button beside the bad one shows that the rest of the panel keeps working and that
    // the single report is about the bad name.
    ui::CButtonWidget* good = AddPair("0_1");
    const std::string output = Load({{"boots", "leg", 1, 1.5f, 0.0f, 0.0f}, {"shoes", "leg", 1, 1.5f, 0.0f, 0.0f}});
    EXPECT_FALSE(pair->IsVisible());
    EXPECT_FALSE(pair->IsCatchTouch());
    EXPECT_TRUE(good->IsVisible());
    EXPECT_EQ(BoosterErrors(output).size(), 1u) << output;
    manager->OnPairButton(pair, ui::ButtonEvent_Clicked);
    // The good pair put the boots on at load; a click on the bad button must not swap them for the
    // shoes.
    EXPECT_TRUE(Booster("boots").worn);
}

// A name must be exactly two different numbers of loaded records with one underscore between them.
// With two records loaded, "0_7" names one that does not exist, "1_1" would swap a booster with
// itself, and the huge number does not fit an int.
const PairNameCase kPairNameCases[] = {
    {"NoSeparator", "01"},         {"NothingAfter", "0_"},       {"Words", "boots_shoes"},
    {"NotLoaded", "0_7"},          {"SameTwice", "1_1"},         {"ThreeParts", "0_1_2"},
    {"Huge", "99999999999999_1"},  {"Negative", "-1_0"},         {"Empty", ""},
};
INSTANTIATE_TEST_SUITE_P(Names, BadPairName, ::testing::ValuesIn(kPairNameCases),
                         [](const ::testing::TestParamInfo<PairNameCase>& info) { return info.param.name; });

// ---- the hover panel's booster icons ----

TEST(BoosterItemIcon, TakesTheIdFromItsNinthCharacterAndKeepsTheIconOfAShorterOne) {
    // The prefix "booster_" has eight characters, so "booster_hat" gives "hat" and "booster_"
    // leaves no id; then the result is false and the texture stays as it was.
    const struct {
        const char* id;
        bool found;
        const char* texture;
    } cases[] = {
        {"booster_hat", true, "images/hud/tools/hat.png"},
        {"booster_x", true, "images/hud/tools/x.png"},
        {"booster_", false, "kept"},
        {"booster", false, "kept"},
        {"wood", false, "kept"},
    };
    for (const auto& c : cases) {
        // Set again for each case, so an untouched texture can be told from one written earlier.
        std::string texture = "kept";
        EXPECT_EQ(BoosterItemIcon(c.id, texture), c.found) << c.id;
        EXPECT_EQ(texture, c.texture) << c.id;
    }
}

}  // namespace
