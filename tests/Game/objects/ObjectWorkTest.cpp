/*
 * Checks what a field object does between being clicked and being used up: paying its cost,
 * working over time, giving its reward, colouring its selection and describing itself in the info
 * panel. The tests bind an object to a freshly cleared configuration record, fill in that record,
 * drive the object, and then read the scene's stock, inventory, goals and field or the recorded
 * log. The record has to be filled after the binding, because binding clears it. Work moves only
 * with turns of the fixture's layer, so the tests that need time attach the object there first.
 * Tables of cases feed the parameterised tests, which print a case by its name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MemoryFileSystem.h"
#include "BoosterTestSupport.h"
#include "ObjectTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/GameBonusManager.h"
#include "core/BasePlayer.h"
#include "core/PlayersManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameTasks.h"
#include "gameplay/InfoPanelLines.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using namespace object_test;
using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

using Items = std::vector<SItemCount>;

// A player profile that records the trophy steps it is given.
class FakeProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    // Amounts add up per trophy, so a step that is reported twice shows as a doubled number
    // instead of being hidden.
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    std::map<std::string, int> trophies;
};

// Writes the hooks, the scripts and the callbacks into one log, in the order they happen.
class HookObject : public CBasePathObject {
public:
    static HookObject* Create() { return CreateWidget<HookObject>(); }
    void OnWorkStarted() override { log->push_back("OnWorkStarted"); }
    void OnWorkDone() override { log->push_back("OnWorkDone"); }
    void OnRewardGiven() override { log->push_back("OnRewardGiven"); }
    // The entry is written before the base runs, so whatever the base sets off in turn stands
    // after it in the log.
    void SetTaked(bool taken) override {
        log->push_back(taken ? "SetTaked(true)" : "SetTaked(false)");
        CBasePathObject::SetTaked(taken);
    }
    // The line number is shared with the caller by reference. Moving it on here is what pushes the
    // following lines of the panel down by one.
    void FillInfoPanelTop(IInfoPanelLines* panel, int& line) override { panel->SetLineCaption(line++, 5, "top"); }
    void FillInfoPanelBottom(IInfoPanelLines* panel, int& line) override { panel->SetLineCaption(line++, 6, "bottom"); }
    void SetTakenCallback(Callback callback) { m_takenCallback = std::move(callback); }
    // Bound fills this in. The hooks write through it unchecked, so it must be set before the
    // first hook can run.
    std::vector<std::string>* log = nullptr;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    HookObject() = default;
};

// Object scripts go into the log too; a probe may look at the level when one runs.
class LoggingScripts : public RecordingScripts {
public:
    // The base still keeps the object and text pair. The probe comes last and sees the level
    // exactly as it is at the moment the script is asked for.
    void RunObjectScript(IFieldObject* object, const std::string& text) override {
        RecordingScripts::RunObjectScript(object, text);
        log->push_back("script " + text);
        if (probe) probe();
    }
    std::vector<std::string>* log = nullptr;
    // Empty unless a test sets it.
    std::function<void()> probe;
};

// Turns each call into one line of text, so a whole description can be compared with a list of
// strings, order and line numbers included.
class RecordingPanel : public IInfoPanelLines {
public:
    void ClearLines() override { log.push_back("clear"); }
    void SetTitle(const std::string& id) override { log.push_back("title " + id); }
    void SetLineCaption(int line, int kind, const std::string& id) override {
        log.push_back("caption " + std::to_string(line) + " " + std::to_string(kind) + " " + id);
    }
    void AddLineItem(int line, const std::string& item, int count, bool lacking) override {
        log.push_back("item " + std::to_string(line) + " " + item + " " + std::to_string(count) +
                      (lacking ? " lacking" : ""));
    }
    void Layout() override { log.push_back("layout"); }
    std::vector<std::string> log;
};

class ObjectWorkTest : public ObjectTest {
protected:
    // The base installs its plain recorder, so the logging one has to be installed after it. The
    // log pointer is set first because a script request writes through it.
    void SetUp() override {
        ObjectTest::SetUp();
        logging.log = &log;
        ILevelScripts::Install(&logging);
        MakeScene();
    }
    // A plain object on road point 2 bound to a fresh record of the id.
    HookObject* Bound(const std::string& id, const std::string& attributes = "") {
        // The configuration is one shared instance, so a record could still hold values from an
        // earlier test; this resets it to defaults.
        Template(id);
        HookObject* object = Load<HookObject>("type=\"" + id + "\" point=\"2\" " + attributes);
        object->log = &log;
        object->UpdateRequirements();
        return object;
    }
    // A reference to the live record: the bound object sees changes made through it without being
    // bound again.
    SObjectConfig& Record(const std::string& id) { return CObjectsConfig::GetInstance()->GetConfig(id); }
    CGameResources& Stock() { return scene->GetResources(); }
    CInventory& Inventory() { return scene->GetInventory(); }
    // The players take ownership. The raw pointer is for reading the trophies back and is good
    // only while this profile stays installed.
    FakeProfile* InstallProfile() {
        auto profile = std::make_unique<FakeProfile>();
        FakeProfile* raw = profile.get();
        m_app.GetPlayers().SetPlayers({}, std::move(profile));
        return raw;
    }

    std::vector<std::string> log;
    LoggingScripts logging;
};

// ---- cost ----

struct CostCase {
    const char* name;
    Items needs;
    // food, wood, stone, iron, gold held
    std::vector<int32_t> stock;
    // The inventory before the payment; stock resources are not counted here.
    Items items;
    bool checkOnly;
    bool paid;
    // What the list must hold after the call, with the amount still lacking and not the amount
    // needed.
    MissingList missing;
    std::vector<int32_t> stockAfter;
    Items itemsAfter;
};

// A shortfall is the need minus what is held: 3 food with 2 held lists 1. In the third case food
// lacks 3 - 1 = 2 and herb 2 - 1 = 1, while the wood is sufficient and so is neither listed nor
// taken. The 9 gems in the inventory do not help a need named without the "inventory:" prefix, so
// its full count is listed. When everything is there, 7 gold less 5 leaves 2 and 3 herbs less 1
// leave 2.
const CostCase kCostCases[] = {
    {"ThreeFoodWithTwoHeldListsOne", {{"food", 3}}, {2, 0, 0, 0, 0}, {}, false, false, {{"food", 1}},
     {2, 0, 0, 0, 0}, {}},
    {"CheckOnlyLeavesTheListEmpty", {{"food", 3}}, {2, 0, 0, 0, 0}, {}, true, false, {}, {2, 0, 0, 0, 0}, {}},
    {"TwoFailingNeedsListedNothingPaid", {{"food", 3}, {"wood", 2}, {"inventory:herb", 2}}, {1, 5, 0, 0, 0},
     {{"herb", 1}}, false, false, {{"food", 2}, {"inventory:herb", 1}}, {1, 5, 0, 0, 0}, {{"herb", 1}}},
    {"UnknownNameIsNeverPayable", {{"gems", 1}, {"wood", 1}}, {0, 5, 0, 0, 0}, {{"gems", 9}}, false, false,
     {{"gems", 1}}, {0, 5, 0, 0, 0}, {{"gems", 9}}},
    {"PaysStockAndItems", {{"gold", 5}, {"inventory:herb", 1}}, {0, 0, 0, 0, 7}, {{"herb", 3}}, false, true, {},
     {0, 0, 0, 0, 2}, {{"herb", 2}}},
    {"CheckOnlyPaysNothing", {{"gold", 5}}, {0, 0, 0, 0, 7}, {}, true, true, {}, {0, 0, 0, 0, 7}, {}},
};

// Found by the test framework when it prints a parameter; without it a failing case would show up
// as raw bytes.
void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class ObjectCostCases : public ObjectWorkTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(ObjectCostCases, NeedsAreTestedInFullAndPaidOnlyTogether) {
    const CostCase& c = GetParam();
    HookObject* object = Bound("test_cost");
    Record("test_cost").needs = c.needs;
    Stock().Init(c.stock[0], c.stock[1], c.stock[2], c.stock[3], c.stock[4]);
    for (const SItemCount& item : c.items) Inventory().AddItem(item.id, item.count);
    // An old entry goes in on purpose. No case expects it back, so the call must empty the list
    // before it tests the needs, even when it only checks or succeeds.
    MissingList missing = {{"stale", 1}};
    EXPECT_EQ(object->PayRequirements(missing, c.checkOnly), c.paid);
    EXPECT_EQ(missing, c.missing);
    for (int i = 0; i < CGameResources::kCount; ++i) EXPECT_EQ(Stock().GetCount(i), c.stockAfter[i]) << i;
    // Sizes first: the loop below looks up just the expected items and would not notice an extra
    // one.
    ASSERT_EQ(Inventory().GetItems().size(), c.itemsAfter.size());
    for (const SItemCount& item : c.itemsAfter) EXPECT_EQ(Inventory().GetItemCount(item.id), item.count) << item.id;
}

INSTANTIATE_TEST_SUITE_P(Cost, ObjectCostCases, ::testing::ValuesIn(kCostCases),
                         [](const ::testing::TestParamInfo<CostCase>& info) { return info.param.name; });

TEST_F(ObjectWorkTest, CheatsWithTHeldPassAnyCostAndTakeNothing) {
    HookObject* object = Bound("test_cheat_cost");
    Record("test_cheat_cost").needs = {{"food", 100}};
    Stock().Init(3, 0, 0, 0, 0);
    MissingList missing;
    m_app.GetConfigStore().SetBool("cheats", true);
    EXPECT_FALSE(object->PayRequirements(missing, false));  // T not held
    // 84 is the key code of T. The setting alone did not let the payment through, so both the
    // setting and the key are needed.
    m_app.GetInput().SetKeyDown(84, true);
    // The refused payment left its shortfall of 97 food in the list, which would spoil the check
    // for an empty one.
    missing.clear();
    EXPECT_TRUE(object->PayRequirements(missing, false));
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 3);
}

TEST_F(ObjectWorkTest, RefundRestoresTheStockAndTheItemsButNotTheItemGoal) {
    HookObject* object = Bound("test_refund");
    Record("test_refund").needs = {{"food", 2}, {"inventory:herb", 1}};
    CGameTasks* tasks = CGameTasks::Create();
    made.push_back(tasks);
    scene->SetTasks(tasks);
    // The herb goal is added first and the food goal second; front and back below rely on that
    // order.
    tasks->AddCustom("task_herb", 5);
    tasks->Add(E_TASK_FOOD, 10);
    Stock().Init(2, 0, 0, 0, 0);
    Inventory().AddItem("herb", 1);
    MissingList missing;
    ASSERT_TRUE(object->PayRequirements(missing, false));
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 0);
    EXPECT_EQ(Inventory().GetItemCount("herb"), 0);
    // Read after the payment, so the comparison further down isolates what the refund alone does
    // to this goal.
    const int herbGoal = tasks->GetGoals().front().current;
    EXPECT_EQ(tasks->GetGoals().back().current, 0);

    object->RefundRequirements();
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 2);
    EXPECT_EQ(Inventory().GetItemCount("herb"), 1);
    // The payment never lowered the herb goal: giving the herb back must not raise it.
    EXPECT_EQ(tasks->GetGoals().front().current, herbGoal);
    // The food goal went down with the payment and comes back with the refund.
    EXPECT_EQ(tasks->GetGoals().back().current, 2);
    // The goals are taken out of the scene before the fixture is torn down, so the scene keeps no
    // pointer to them.
    scene->SetTasks(nullptr);
}

TEST_F(ObjectWorkTest, ARewardMovesTheResourceGoalTheItemGoalAndTheTrophies) {
    m_app.GetConfigStore().SetBool("lux", true);
    FakeProfile* profile = InstallProfile();
    HookObject* object = Bound("test_reward_goals");
    Record("test_reward_goals").gives = {{"food", 5}, {"inventory:herb", 2}};
    CGameTasks* tasks = CGameTasks::Create();
    made.push_back(tasks);
    scene->SetTasks(tasks);
    // The stock is filled before the food goal is added, and the goal counts what is already
    // there: 3 held plus 5 given make the 8 expected below.
    Stock().Init(3, 0, 0, 0, 0);
    tasks->Add(E_TASK_FOOD, 20);
    tasks->AddCustom("task_herb", 4);
    tasks->AddCustom("task_moss", 4);

    object->GiveReward(nullptr);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 8);
    EXPECT_EQ(Inventory().GetItemCount("herb"), 2);
    ASSERT_EQ(tasks->GetGoals().size(), 3u);
    EXPECT_EQ(tasks->GetGoals()[0].current, 8);
    EXPECT_EQ(tasks->GetGoals()[1].current, 2);
    // Herbs must not move the goal of another item.
    EXPECT_EQ(tasks->GetGoals()[2].current, 0);
    // Trophies count the 5 food given, not the 8 now in stock.
    EXPECT_EQ(profile->trophies, (std::map<std::string, int>{{"trophy_5", 5}, {"trophy_12", 5}}));
    scene->SetTasks(nullptr);
}

// Both ways of adding share one entry per item: 2 returned and 1 added make 3 herbs, and moss
// becomes the second entry behind them.
TEST_F(ObjectWorkTest, ReturnedItemsCountLikeAddedOnes) {
    Inventory().ReturnItem("herb", 2);
    Inventory().AddItem("herb", 1);
    Inventory().ReturnItem("moss", 1);
    EXPECT_EQ(Inventory().GetItemCount("herb"), 3);
    ASSERT_EQ(Inventory().GetItems().size(), 2u);
    EXPECT_EQ(Inventory().GetItems()[1].id, "moss");
}

// ---- work ----

struct WorkCase {
    const char* name;
    double frameMs;
    // The frame on which the 6 s of work complete.
    int completingFrame;
};

// 96 frames of 62.5 ms are exactly 6000 ms, and 0.0625 s is a power of two, so the sum has no
// rounding and tests that reaching the time is enough. With 70 ms, 85 frames give 5950 ms and the
// 86th gives 6020 ms, past the end.
const WorkCase kWorkCases[] = {
    {"FramesThatAddUpToSixExactly", 62.5, 96},
    {"LastFrameOvershoots", 70.0, 86},
};

void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

class ObjectWorkCases : public ObjectWorkTest, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(ObjectWorkCases, SixSecondsOfWorkCompleteWhenReachedAndTheBarStaysWithinFull) {
    const WorkCase& c = GetParam();
    HookObject* object = Bound("test_work");
    Record("test_work").takeTime = 6.0f;
    // Without a place under the layer the turns would not reach the object and its work would
    // stand still.
    layer->AddChild(object);
    int doneCalls = 0;
    object->StartWork([&] { ++doneCalls; });
    ui::CSliderWidget* bar = object->GetProgressBar();
    EXPECT_TRUE(object->IsWorking());
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(object->IsCatchTouch());
    // Stops one frame short of completion, so a case that finishes too early fails at the frame
    // number printed with it.
    for (int frame = 1; frame < c.completingFrame; ++frame) {
        Turn(c.frameMs);
        ASSERT_TRUE(object->IsWorking()) << frame;
        EXPECT_LE(bar->GetPercent(), 1.0f);
        EXPECT_NEAR(bar->GetPercent(), object->GetWorkTime() / 6.0f, 1e-5f);
    }
    EXPECT_FALSE(object->IsTaked());
    Turn(c.frameMs);
    EXPECT_FALSE(object->IsWorking());
    EXPECT_TRUE(object->IsTaked());
    EXPECT_FALSE(bar->IsVisible());
    // The bar is held at full even when the last frame overshoots: 6.02 s of 6 s would otherwise
    // be more than 1. The work time itself is back at zero.
    EXPECT_FLOAT_EQ(bar->GetPercent(), 1.0f);
    EXPECT_EQ(object->GetWorkTime(), 0.0f);
    EXPECT_EQ(doneCalls, 1);
    // One more frame on the finished object, to show that the callback is not called again.
    Turn(c.frameMs);
    EXPECT_EQ(doneCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Work, ObjectWorkCases, ::testing::ValuesIn(kWorkCases),
                         [](const ::testing::TestParamInfo<WorkCase>& info) { return info.param.name; });

// The bar's bonuses from a file of the test's; the sample game's are read back afterwards, for
// the levels later tests of the run start.
class TestBonuses {
public:
    // The file has to be in the memory file system and the services switched over before the
    // manager reloads, since the reload reads through the services. Init then works on the
    // configuration just read.
    TestBonuses(QVX::SEngineServices& services, const std::string& file) : m_services(services) {
        m_fs.files[CGameBonusManager::kConfigPath] = file;
        m_cache = std::make_unique<QVX::CResourceManager>(m_fs, &m_textures);
        Use(m_fs, *m_cache);
        bar = CGameBonusManager::GetInstance();
        bar->ReloadConfig();
        bar->Init();
    }
    // The bonus manager is a single shared instance and outlives this object, so it would carry
    // the test's bonuses into later tests. It is reloaded here through a file system and cache
    // over the sample game's resources.
    ~TestBonuses() {
        QVX::CFileSystem sample(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR);
        QVX::CResourceManager cache(sample, &m_textures);
        Use(sample, cache);
        bar->ReloadConfig();
        bar->SetBonusType(-1);
        Use(m_fs, *m_cache);
    }
    CGameBonusManager* bar = nullptr;

private:
    void Use(QVX::IFileSystem& files, QVX::CResourceManager& cache) {
        m_services.files = &files;
        m_services.cache = &cache;
        QVX::SEngineServices::Install(&m_services);
    }
    // Held by reference: the fixture's services are changed in place, and the same services are
    // installed again after each switch.
    QVX::SEngineServices& m_services;
    // Declared before the cache, which is built on the file system and the textures. Members go in
    // reverse order, so the cache is destroyed first.
    MemoryFileSystem m_fs;
    QVX::CTextureManager m_textures;
    std::unique_ptr<QVX::CResourceManager> m_cache;
};

TEST_F(ObjectWorkTest, TheWorkingBonusAndTheBootsSpeedTheWorkUpTogether) {
    // Made first: its looks take nothing from the bonuses' short-lived cache.
    HookObject* object = Bound("test_fast_work");
    Record("test_fast_work").takeTime = 6.0f;
    layer->AddChild(object);
    TestBonuses bonuses(services,
                        "<b><config><bonus effect='1.5' work='9'/><bonus effect='2' work='30'/></config><bonuses>"
                        "<bonus_group time='100' count='1' radius='0.05'><bonus id='1' percent='0.5'/></bonus_group>"
                        "</bonuses></b>");
    // Bonus 1 has an effect of 2 and the boots have 1.5, and the two multiply to 3. The 6 s of
    // work then take 2 s: 19 frames of 100 ms reach 5.7 s and the 20th reaches 6 s.
    bonuses.bar->SetBonusType(0);
    bonuses.bar->ActivateBonus(1);
    scene->SetBonusManager(bonuses.bar);
    booster_test::SetBooster(scene, "boots", true, 1.5f);
    EXPECT_FLOAT_EQ(object->GetWorkSpeedFactor(), 3.0f);
    object->StartWork(nullptr);
    for (int frame = 1; frame < 20; ++frame) Turn(100.0);
    EXPECT_TRUE(object->IsWorking());
    Turn(100.0);
    EXPECT_FALSE(object->IsWorking());
    EXPECT_TRUE(object->IsTaked());
    // The walking bonus is no working bonus.
    bonuses.bar->SetBonusType(0);
    // Bonus 0 has an effect of 1.5, so a factor of 1 shows that it is left out and not merely
    // hidden by the boots, which are off by now.
    bonuses.bar->ActivateBonus(0);
    booster_test::SetBooster(scene, "boots", false);
    EXPECT_FLOAT_EQ(object->GetWorkSpeedFactor(), 1.0f);
    // The manager leaves the scene before the helper that prepared it goes out of scope.
    scene->SetBonusManager(nullptr);
}

struct HookOrderCase {
    const char* name;
    float takeTime;
    std::vector<std::string> order;
};

// Without a take time nothing starts: no start hook and no before script, and the object is marked
// taken before its done hook. With a take time these last two are swapped. The after script, the
// work's callback and the taken callback close both orders.
const HookOrderCase kHookOrderCases[] = {
    {"ImmediateSetsTakenFirst",
     0.0f,
     {"SetTaked(true)", "OnWorkDone", "script after()", "done", "taken"}},
    {"WorkStepFinishesLooksFirst",
     0.5f,
     {"OnWorkStarted", "script before()", "OnWorkDone", "SetTaked(true)", "script after()", "done", "taken"}},
};

void PrintTo(const HookOrderCase& c, std::ostream* os) { *os << c.name; }

class ObjectHookOrderCases : public ObjectWorkTest, public ::testing::WithParamInterface<HookOrderCase> {};

TEST_P(ObjectHookOrderCases, CompletionRunsHooksScriptsAndCallbacksInOrder) {
    const HookOrderCase& c = GetParam();
    // The raw string needs its own delimiter, because the script text contains a closing bracket
    // followed by a quote, which would end a plain raw string early.
    HookObject* object = Bound("test_hooks", R"x(before_take="before()" after_take="after()")x");
    Record("test_hooks").takeTime = c.takeTime;
    layer->AddChild(object);
    object->SetTakenCallback([this] { log.push_back("taken"); });
    object->StartWork([this] { log.push_back("done"); });
    // One second in all, twice the longer take time. The frames left over would add entries to the
    // log if any step ran again.
    for (int frame = 0; frame < 10; ++frame) Turn(100);
    EXPECT_EQ(log, c.order);
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Work, ObjectHookOrderCases, ::testing::ValuesIn(kHookOrderCases),
                         [](const ::testing::TestParamInfo<HookOrderCase>& info) { return info.param.name; });

// The work time is kept across the change and compared with the record bound at that moment. After
// 40 frames 4 s are done, too few for 6 s but already beyond the 2 s of the new record.
TEST_F(ObjectWorkTest, ATemplateReboundToAShorterTakeTimeCompletesOnTheNextFrame) {
    HookObject* object = Bound("test_long");
    Record("test_long").takeTime = 6.0f;
    Record("test_short").takeTime = 2.0f;
    layer->AddChild(object);
    object->StartWork(nullptr);
    for (int frame = 0; frame < 40; ++frame) Turn(100);
    ASSERT_TRUE(object->IsWorking());
    object->SetResourceId("test_short");
    object->UpdateRequirements();
    Turn(100);
    EXPECT_FALSE(object->IsWorking());
    EXPECT_TRUE(object->IsTaked());
}

TEST_F(ObjectWorkTest, ActiveBootsMultiplyTheWorkStepByTheirEffect) {
    HookObject* object = Bound("test_boots");
    Record("test_boots").takeTime = 6.0f;
    layer->AddChild(object);
    booster_test::SetBooster(scene, "boots", true, 2.0f);
    object->StartWork(nullptr);
    // 29 frames at double speed make 5.8 s.
    for (int frame = 0; frame < 29; ++frame) Turn(100);
    EXPECT_TRUE(object->IsWorking());
    // Taken off, the step is the frame's again.
    booster_test::SetBooster(scene, "boots", false, 2.0f);
    // This frame adds 0.1 s, for 5.9 s. Were the boots still counted it would add 0.2 s and
    // complete the work here. The next frame, with boots again, reaches 6.1 s.
    Turn(100);
    EXPECT_TRUE(object->IsWorking());
    booster_test::SetBooster(scene, "boots", true, 2.0f);
    Turn(100);
    EXPECT_FALSE(object->IsWorking());
    EXPECT_TRUE(object->IsTaked());
}

TEST_F(ObjectWorkTest, WithoutASceneWorkDoesNotAdvance) {
    HookObject* object = Bound("test_work_scene");
    Record("test_work_scene").takeTime = 1.0f;
    layer->AddChild(object);
    object->StartWork(nullptr);
    scene->Destroy();
    // Flushing the registry completes the destruction before the first turn, so the object works
    // with no scene at all. The fixture's pointer is cleared so that its helpers do not reach a
    // dead scene.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    scene = nullptr;
    // 2 s of turns, twice the take time, and still the work time stays at zero while the object
    // counts as working.
    for (int frame = 0; frame < 20; ++frame) Turn(100);
    EXPECT_TRUE(object->IsWorking());
    EXPECT_EQ(object->GetWorkTime(), 0.0f);
}

TEST_F(ObjectWorkTest, StartingWorkOnTheSelectedObjectDeselectsIt) {
    HookObject* object = Bound("test_work_selected");
    Record("test_work_selected").takeTime = 1.0f;
    // The field has no house point here, so the selection shows red, and the red selector is the
    // one to check after the work starts.
    object->ShowSelection();
    ASSERT_EQ(scene->GetField().GetSelectedObject(), static_cast<IFieldObject*>(object));
    object->StartWork(nullptr);
    EXPECT_EQ(scene->GetField().GetSelectedObject(), nullptr);
    EXPECT_FALSE(object->GetRedSelector()->IsVisible());
}

TEST_F(ObjectWorkTest, ResetWorkStopsWithoutTaking) {
    HookObject* object = Bound("test_reset");
    Record("test_reset").takeTime = 1.0f;
    layer->AddChild(object);
    object->StartWork(nullptr);
    Turn(100);
    object->ResetWork();
    EXPECT_FALSE(object->IsWorking());
    EXPECT_EQ(object->GetWorkTime(), 0.0f);
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
    // Long enough for the work to have finished twice over if the reset had only hidden it.
    for (int frame = 0; frame < 20; ++frame) Turn(100);
    EXPECT_FALSE(object->IsTaked());
}

// ---- reward ----

struct RewardCase {
    const char* name;
    Items gives;
    std::vector<int32_t> stockAfter;
    Items itemsAfter;
    std::map<std::string, int> trophies;
};

// Food, wood, stone and gold each raise two trophies by the amount given, and iron raises none.
// The last case covers an unknown name and an "inventory:" prefix with no item behind it: both are
// skipped without touching stock, inventory or trophies.
const RewardCase kRewardCases[] = {
    {"FoodRaisesItsTwoTrophies", {{"food", 5}}, {5, 0, 0, 0, 0}, {}, {{"trophy_5", 5}, {"trophy_12", 5}}},
    {"WoodStoneAndGold",
     {{"wood", 1}, {"stone", 2}, {"gold", 3}},
     {0, 1, 2, 0, 3},
     {},
     {{"trophy_6", 1}, {"trophy_13", 1}, {"trophy_7", 2}, {"trophy_14", 2}, {"trophy_8", 3}, {"trophy_15", 3}}},
    {"IronRaisesNoTrophy", {{"iron", 4}}, {0, 0, 0, 4, 0}, {}, {}},
    {"InventoryItemReachesTheInventory", {{"inventory:herb", 2}}, {0, 0, 0, 0, 0}, {{"herb", 2}}, {}},
    {"OtherNamesGiveNothing", {{"gems", 3}, {"inventory:", 1}}, {0, 0, 0, 0, 0}, {}, {}},
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class ObjectRewardCases : public ObjectWorkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ObjectRewardCases, GivesGoToTheStockTheInventoryAndTheTrophies) {
    const RewardCase& c = GetParam();
    FakeProfile* profile = InstallProfile();
    HookObject* object = Bound("test_reward");
    Record("test_reward").gives = c.gives;
    object->GiveReward(nullptr);
    for (int i = 0; i < CGameResources::kCount; ++i) EXPECT_EQ(Stock().GetCount(i), c.stockAfter[i]) << i;
    ASSERT_EQ(Inventory().GetItems().size(), c.itemsAfter.size());
    for (const SItemCount& item : c.itemsAfter) EXPECT_EQ(Inventory().GetItemCount(item.id), item.count);
    EXPECT_EQ(profile->trophies, c.trophies);
    // The hook comes last, and it comes even when nothing was given.
    EXPECT_EQ(log.back(), "OnRewardGiven");
}

INSTANTIATE_TEST_SUITE_P(Reward, ObjectRewardCases, ::testing::ValuesIn(kRewardCases),
                         [](const ::testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

TEST_F(ObjectWorkTest, StoreRunsAfterAllItemsAndBeforeTheHook) {
    HookObject* object = Bound("test_store", R"x(store="stored()")x");
    Record("test_store").gives = {{"food", 2}, {"inventory:herb", 1}};
    // Starting from -1 tells a script that never ran from one that ran while the amounts were
    // still zero.
    int32_t foodSeen = -1, herbSeen = -1;
    logging.probe = [&] {
        foodSeen = Stock().GetCount(E_RESOURCE_FOOD);
        herbSeen = Inventory().GetItemCount("herb");
    };
    // The probe reads the level from inside the script request, so both gives must already have
    // arrived: 2 food in stock and 1 herb in the inventory.
    object->GiveReward(object);
    EXPECT_EQ(foodSeen, 2);
    EXPECT_EQ(herbSeen, 1);
    const std::vector<std::string> order = {"script stored()", "OnRewardGiven"};
    EXPECT_EQ(log, order);
}

TEST_F(ObjectWorkTest, TheGivesOverrideAndTheCarriedListReplaceTheTemplate) {
    HookObject* object = Bound("test_override");
    Record("test_override").gives = {{"food", 9}};
    EXPECT_TRUE(object->HasGives());
    const Items override = {{"wood", 2}};
    // The object is handed a pointer, so the list must live until the override is taken off again.
    // While it is set the 9 food of the record are ignored.
    object->SetGivesOverride(&override);
    object->GiveReward(nullptr);
    object->SetGivesOverride(nullptr);
    // The record is in force again by now, yet just the list passed in is given, so the food stays
    // at zero.
    object->GiveItems({{"stone", 3}, {"inventory:herb", 1}});
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 0);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_WOOD), 2);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_STONE), 3);
    EXPECT_EQ(Inventory().GetItemCount("herb"), 1);
    Record("test_override").gives.clear();
    EXPECT_FALSE(object->HasGives());
}

TEST_F(ObjectWorkTest, OnlyAGameProfileIsTheCurrentProfile) {
    EXPECT_EQ(IGameProfile::GetCurrent(), nullptr);
    // An ordinary player is not an IGameProfile, so the current profile is still null. The reward
    // that follows must reach the stock without a profile to report trophies to.
    m_app.GetPlayers().SetPlayers({}, std::make_unique<QVX::CBasePlayer>());
    EXPECT_EQ(IGameProfile::GetCurrent(), nullptr);
    HookObject* object = Bound("test_plain_player");
    Record("test_plain_player").gives = {{"food", 1}};
    object->GiveReward(nullptr);
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), 1);
    FakeProfile* profile = InstallProfile();
    EXPECT_EQ(IGameProfile::GetCurrent(), static_cast<IGameProfile*>(profile));
}

// ---- selection ----

enum class Shown { Red, Orange, Green };

struct ColourCase {
    const char* name;
    bool housePoint;
    bool roadPoint;
    bool linked;
    // The object costs 1 food, so 0 means not payable.
    int32_t food;
    Shown shown;
};

// The three red cases have plenty of food, so their colour can come only from the missing link,
// house point or road point. The last two share a full route and differ by the food alone.
const ColourCase kColourCases[] = {
    {"NoRouteIsRed", true, true, false, 5, Shown::Red},
    {"NoHousePointIsRed", false, true, true, 5, Shown::Red},
    {"NoRoadPointIsRed", true, false, true, 5, Shown::Red},
    {"RouteButNotPayableIsOrange", true, true, true, 0, Shown::Orange},
    {"RouteAndPayableIsGreen", true, true, true, 1, Shown::Green},
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ObjectColourCases : public ObjectWorkTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ObjectColourCases, OneSelectorByRouteAndCost) {
    const ColourCase& c = GetParam();
    CField& field = scene->GetField();
    // The route leads from the house on point 0 over point 1 to the object on point 2, so both
    // links are needed.
    if (c.linked) {
        field.AddLink(0, 1);
        field.AddLink(1, 2);
    }
    if (c.housePoint) field.SetHousePoint(PointAt(0));
    HookObject* object = Bound("test_colour");
    Record("test_colour").needs = {{"food", 1}};
    if (!c.roadPoint) object->SetPoint(nullptr);
    Stock().Init(c.food, 0, 0, 0, 0);
    // Red is switched on beforehand, so the orange and green cases also prove that showing one
    // selector turns off another left visible.
    object->GetRedSelector()->SetVisible(true);
    object->ShowSelection();
    EXPECT_EQ(object->GetRedSelector()->IsVisible(), c.shown == Shown::Red);
    EXPECT_EQ(object->GetOrangeSelector()->IsVisible(), c.shown == Shown::Orange);
    EXPECT_EQ(object->GetGreenSelector()->IsVisible(), c.shown == Shown::Green);
    EXPECT_EQ(field.GetSelectedObject(), static_cast<IFieldObject*>(object));
    // Choosing the colour asks whether the cost could be paid but must not take it.
    EXPECT_EQ(Stock().GetCount(E_RESOURCE_FOOD), c.food);

    object->HideSelection(false);
    EXPECT_FALSE(object->GetRedSelector()->IsVisible() || object->GetOrangeSelector()->IsVisible() ||
                 object->GetGreenSelector()->IsVisible());
    EXPECT_EQ(field.GetSelectedObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Selection, ObjectColourCases, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST_F(ObjectWorkTest, AHoveredObjectInFrontKeepsTheSelection) {
    CField& field = scene->GetField();
    HookObject* front = Bound("test_front");
    HookObject* back = Bound("test_back");
    front->SetOrder(5);
    back->SetOrder(2);
    front->ShowSelection();
    front->SetHovered(true);
    // The back object may show its own selector, but the field keeps the hovered one with the
    // higher order, 5 against 2, as its selected object.
    back->ShowSelection();
    EXPECT_TRUE(back->GetRedSelector()->IsVisible());
    EXPECT_TRUE(front->GetRedSelector()->IsVisible());
    EXPECT_EQ(field.GetSelectedObject(), static_cast<IFieldObject*>(front));

    // Once the front one is no longer hovered the back one takes over.
    front->SetHovered(false);
    back->ShowSelection();
    EXPECT_EQ(field.GetSelectedObject(), static_cast<IFieldObject*>(back));
    EXPECT_FALSE(front->GetRedSelector()->IsVisible());
}

// The reverse of the test above: being hovered does not protect an object when the newcomer has
// the higher order.
TEST_F(ObjectWorkTest, AHoveredObjectBehindGivesUpTheSelection) {
    HookObject* front = Bound("test_front2");
    HookObject* back = Bound("test_back2");
    front->SetOrder(5);
    back->SetOrder(2);
    back->ShowSelection();
    back->SetHovered(true);
    front->ShowSelection();
    EXPECT_EQ(scene->GetField().GetSelectedObject(), static_cast<IFieldObject*>(front));
    EXPECT_FALSE(back->GetRedSelector()->IsVisible());
}

TEST_F(ObjectWorkTest, CompletionRefreshesTheSelectedObjectsColour) {
    CField& field = scene->GetField();
    // A direct link from the house to point 2, where both objects stand, so the selected one has a
    // route and its colour depends on the cost alone.
    field.AddLink(0, 2);
    field.SetHousePoint(PointAt(0));
    HookObject* selected = Bound("test_refresh_selected");
    Record("test_refresh_selected").needs = {{"food", 2}};
    HookObject* pile = Bound("test_refresh_pile");
    Record("test_refresh_pile").gives = {{"food", 2}};
    selected->ShowSelection();
    ASSERT_TRUE(selected->GetOrangeSelector()->IsVisible());
    // The stock goes from 0 to the 2 food that the selected object needs. Nobody selects it again:
    // the other object's reward has to refresh the colour.
    pile->GiveReward(nullptr);
    EXPECT_TRUE(selected->GetGreenSelector()->IsVisible());
    EXPECT_FALSE(selected->GetOrangeSelector()->IsVisible());
}

// ---- the info panel's description ----

struct PanelCase {
    const char* name;
    bool hideRequirements;
    // Sets an override with nothing in it, which is not the same as having no override.
    bool emptyOverride;
    std::vector<std::string> lines;
};

// Each line present takes the next number. With needs on 1 and gives on 2, the info lands on 3 and
// the bottom hook on 4; without the gives line they move up to 2 and 3. The stock is empty, yet no
// item is marked lacking: the description states the needs without comparing them with the stock.
const PanelCase kPanelCases[] = {
    {"NeedsGivesAndInfoBetweenTheHooks",
     false,
     false,
     {"clear", "title test_panel", "caption 0 5 top", "caption 1 0 ", "item 1 food 2", "item 1 inventory:herb 1",
      "caption 2 2 ", "item 2 wood 3", "caption 3 7 info_test", "caption 4 6 bottom", "layout"}},
    {"EmptyGivesOverrideShowsNoGivesLine",
     false,
     true,
     {"clear", "title test_panel", "caption 0 5 top", "caption 1 0 ", "item 1 food 2", "item 1 inventory:herb 1",
      "caption 2 7 info_test", "caption 3 6 bottom", "layout"}},
    {"HiddenRequirementsLeaveTheHooksOnly",
     true,
     false,
     {"clear", "title test_panel", "caption 0 5 top", "caption 1 6 bottom", "layout"}},
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class ObjectPanelCases : public ObjectWorkTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ObjectPanelCases, DescriptionLines) {
    const PanelCase& c = GetParam();
    HookObject* object = Bound("test_panel");
    SObjectConfig& record = Record("test_panel");
    record.needs = {{"food", 2}, {"inventory:herb", 1}};
    record.gives = {{"wood", 3}};
    record.infoId = "info_test";
    object->SetHideRequirements(c.hideRequirements);
    // Lives to the end of the test, as the object gets its address. A null pointer would fall back
    // to the 3 wood of the record, while this empty list suppresses the line.
    const Items none;
    if (c.emptyOverride) object->SetGivesOverride(&none);
    RecordingPanel panel;
    object->FillInfoPanel(panel);
    EXPECT_EQ(panel.log, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Panel, ObjectPanelCases, ::testing::ValuesIn(kPanelCases),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

}  // namespace
