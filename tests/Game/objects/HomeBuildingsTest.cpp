// The home building's workers, queue and "clock"; the cellar's type and products; the two
// houses' persons; the guard tower's send timer, target search and trace lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BuildingTestSupport.h"
#include "OutputLines.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/Ballance.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameResources.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/ProductionTime.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/Cellar.h"
#include "objects/GuardTowerBuilding.h"
#include "persons/Frenky.h"
#include "objects/MainBuilding.h"
#include "objects/MasterBuilding.h"
#include "objects/ObjectTypes.h"
#include "objects/WarriorBuilding.h"
#include "ui/ImageWidget.h"

using namespace object_test;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

// A worker whose job, visibility and current order's target a test sets.
class StubWorker : public IdlePerson {
public:
    // Job and free flag are plain fields behind the setters, so a test can read what the home
    // building wrote to them.
    static StubWorker* Create() { return CreateWidget<StubWorker>(); }
    int GetJob() const override { return job; }
    void SetJob(int value) override { job = value; }
    bool IsFree() const override { return free; }
    void SetFree(bool value) override { free = value; }
    // The tower's search asks for this to learn whether a worker is on its way to a building; null
    // means the worker has no order.
    IFieldObject* GetActionTarget() const override { return target; }
    int job = 0;
    bool free = false;
    IFieldObject* target = nullptr;
};

using PlainBuilding = LevelledBuilding;

// A tower with a guard widget of the test's and a record of its sends.
class RecordingTower : public CGuardTowerBuilding {
public:
    static RecordingTower* Create() { return CreateWidget<RecordingTower>(); }
    // A plain widget takes the guard's place. It does not walk, so it is home or away just as a
    // test sets its visibility.
    Widget* CreateGuard() override { return CBaseWidget::Create(); }
    // Keeps the target and moves nothing, so the guard's own behaviour has no part in the timer's
    // results.
    void SendGuard(CBaseBuilding* target) override { sends.push_back(target); }
    std::vector<CBaseBuilding*> sends;

private:
    // The constructor is private, so the base that creates widgets needs this to reach it.
    friend class QVX::stratum::ui::CBaseWidget;
    RecordingTower() = default;
};

class HomeBuildingsTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // The balance is a singleton shared by the tests, so it is read afresh before each one.
        CBallance::GetInstance()->Reload();
    }
    // A road 0 - 1 - ... - (points - 1), both ways, its field layer the fixture's.
    CSceneDuskmoor* MakeRoad(int points, int levelId = 12) {
        MakeScene(points);
        // The level id goes in before a building is loaded, because the home building takes its
        // top level and its config key from it.
        scene->SetLevelId(levelId);
        LinkRoad(points);
        return scene;
    }
    // A building of the type loaded from a level node with the attributes.
    template <class T>
    T* LoadBuilding(const std::string& attributes) {
        // T::kType serves twice, as the name the factory creates by and as the node's type
        // attribute. The cast fails the test if the factory returns another class. The building is
        // loaded but joins no layer: what happens on joining starts only when the test adds it.
        auto* building = dynamic_cast<T*>(CPathObjectFactory::GetInstance().CreateByName(T::kType));
        EXPECT_NE(building, nullptr) << T::kType;
        if (!building) return nullptr;
        made.push_back(building);
        LoadElement(building, std::string("<object type=\"") + T::kType + "\" " + attributes + "/>");
        return building;
    }
    // The worker starts not free and without a target. It is not in the field until the test
    // passes it to SetWorkers, where its place in the list matters.
    StubWorker* Worker(int job, bool visible = true) {
        StubWorker* worker = Make<StubWorker>();
        worker->job = job;
        worker->SetVisible(visible);
        return worker;
    }
    void Frames(float seconds, float step = 0.05f) {
        // The small margin stops rounding from adding a last frame: 1 s at 0.05 s gives 20 frames,
        // not 21.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) Frame(layer, step);
    }
    int Stock(int index) { return scene->GetResources().GetCount(index); }
};

// ---- home building ----

struct SStableCase {
    const char* name;
    // The value stored under stable_workers_mode, the switch for the whole feature.
    bool mode;
    // A bool under this key; none when null.
    const char* key;
    bool keyValue;
    // A lux level looks for its key with lux_ before the number and ignores the plain one.
    bool lux;
    // Levels below the max the building starts at; -1: the node's level.
    int belowMax;
    bool hidesNeeds;
};

// Lets a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const SStableCase& c, std::ostream* os) { *os << c.name; }

class StableWorkersTest : public HomeBuildingsTest, public testing::WithParamInterface<SStableCase> {};

// With the mode off, the node's level stands. With it on, the home starts at its max and hides its
// requirements, unless a key for this very level exists: then it starts one below the max and
// shows them. The key's presence decides, not its value, as key_false and key_true expect the
// same.
TEST_P(StableWorkersTest, ModeAndLevelKeyChooseTheStartLevel) {
    const SStableCase& c = GetParam();
    MakeRoad(2);
    scene->SetLuxLevel(c.lux);
    // The config is written before the building is loaded, since the start level is settled during
    // the load.
    m_app.GetConfigStore().SetBool("stable_workers_mode", c.mode);
    if (c.key) m_app.GetConfigStore().SetBool(c.key, c.keyValue);
    const int max = CBallance::GetInstance()->GetHouseLevel(0);
    // A plain level needs a max of at least 2, or starting at the max could not be told from the
    // node's level 1. A lux case needs at least 1, so that one below the max is not negative.
    ASSERT_GE(max, c.lux ? 1 : 2) << "the sample balance gives level 12 a home building with upgrades";

    testing::internal::CaptureStdout();
    CMainBuilding* home = LoadBuilding<CMainBuilding>("point=\"0\" level=\"1\"");
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(home->GetMaxLevel(), max);
    // With a max of 3, belowMax 0 expects level 3, belowMax 1 expects level 2, and -1 expects the
    // node's 1.
    EXPECT_EQ(home->GetLevel(), c.belowMax < 0 ? 1 : max - c.belowMax);
    EXPECT_EQ(home->IsHideRequirements(), c.hidesNeeds);
}

// The key for level 13 must not count on level 12, so other_level_key expects the same as
// flag_alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StableWorkersTest,
    testing::Values(SStableCase{"off", false, "stable_workers_mode_12", false, false, -1, false},
                    SStableCase{"flag_alone", true, nullptr, false, false, 0, true},
                    SStableCase{"key_false", true, "stable_workers_mode_12", false, false, 1, false},
                    SStableCase{"key_true", true, "stable_workers_mode_12", true, false, 1, false},
                    SStableCase{"other_level_key", true, "stable_workers_mode_13", false, false, 0, true},
                    SStableCase{"lux_level_ignores_plain_key", true, "stable_workers_mode_12", false, true, 0, true},
                    SStableCase{"lux_key", true, "stable_workers_mode_lux_12", false, true, 1, false}),
    [](const testing::TestParamInfo<SStableCase>& info) { return std::string(info.param.name); });

// The queue is first in, first out: index 4 is delivered by the first call and index 2 by the
// second, eight units each time. The stock grows only once the parachute is down, which comes
// between 1 s and 4 s after the call.
TEST_F(HomeBuildingsTest, ClockDeliversTheQueuedResourceAtTheAnchor) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CMainBuilding* home = LoadBuilding<CMainBuilding>("point=\"0\" level=\"0\"");
    layer->AddChild(home);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(home->GetParachute(), nullptr);
    EXPECT_EQ(home->GetParachute()->GetParent(), layer);
    // This anchor is where the parachute must stand after landing; the checks below compare it
    // exactly.
    home->SetParachutePos(120.0f, 40.0f);
    home->AddItemToQueue(4);
    home->AddItemToQueue(2);
    const int gold = Stock(4);
    const int stone = Stock(2);

    home->DeliverResource();
    Frames(1.0f);
    EXPECT_EQ(Stock(4), gold) << "nothing arrives before the parachute lands";
    Frames(3.0f);
    EXPECT_EQ(Stock(4), gold + 8);
    EXPECT_EQ(Stock(2), stone) << "one delivery takes one index";
    EXPECT_EQ(home->GetParachute()->GetPosition().x, 120.0f);
    EXPECT_EQ(home->GetParachute()->GetPosition().y, 40.0f);
    // Index 4 has left the queue and index 2 still waits for the next delivery.
    ASSERT_EQ(home->GetResourceQueue().size(), 1u);

    home->DeliverResource();
    Frames(4.0f);
    EXPECT_EQ(Stock(2), stone + 8);
    EXPECT_TRUE(home->GetResourceQueue().empty());
}

// This home was neither loaded nor put on a layer, and the eight units are there straight after
// the call, with no frame played.
TEST_F(HomeBuildingsTest, ClockWithAnEmptyQueueDeliversEightOfSomeResource) {
    MakeScene(1);
    CMainBuilding* home = Make<CMainBuilding>();
    int before = 0;
    // All five stocks are summed, because with an empty queue the resource is not fixed
    // beforehand.
    for (int i = 0; i < 5; ++i) before += Stock(i);
    home->DeliverResource();
    int after = 0;
    for (int i = 0; i < 5; ++i) after += Stock(i);
    EXPECT_EQ(after, before + 8);
}

// Indexes 0 to 4 are taken. Anything else is left out of the queue and reported with exactly one
// error line.
TEST_F(HomeBuildingsTest, QueueRefusesIndexesOutsideTheFiveResources) {
    CMainBuilding* home = Make<CMainBuilding>();
    // -1 and 5 lie just outside the two ends of the range; 1000 lies far outside it.
    for (int bad : {-1, 5, 1000}) {
        testing::internal::CaptureStdout();
        home->AddItemToQueue(bad);
        EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), 1u) << bad;
    }
    EXPECT_TRUE(home->GetResourceQueue().empty());
    home->AddItemToQueue(0);
    home->AddItemToQueue(4);
    // Both ends of the range are accepted and keep the order in which they were added.
    EXPECT_EQ(home->GetResourceQueue(), (std::deque<int>{0, 4}));
}

// The new level is the index of the worker in the field's list: level 1 brings in the second
// worker, level 2 would bring in the third. Only a worker with job 0 is put into play.
TEST_F(HomeBuildingsTest, UpgradeBringsTheWorkerOfTheNewLevelIntoPlay) {
    MakeRoad(2);
    StubWorker* first = Worker(1);
    StubWorker* second = Worker(0);
    StubWorker* busy = Worker(5);
    scene->GetField().SetWorkers({first, second, busy});
    CMainBuilding* home = Make<CMainBuilding>();
    // The max is raised first, so that the levels up to 4 used below all lie under it.
    home->SetMaxLevel(5);

    home->SetLevel(1, false);
    EXPECT_EQ(second->job, 1);
    EXPECT_TRUE(second->free);
    // Level 2 points at index 2, the worker with job 5. Its job is not 0, so it is left alone.
    home->SetLevel(2, false);
    EXPECT_EQ(busy->job, 5) << "a worker already in play keeps its job";
    EXPECT_EQ(first->job, 1);

    testing::internal::CaptureStdout();
    // The list has three workers, so levels 3 and 4 both point past its end. The two calls
    // together may report this once.
    home->SetLevel(3, false);
    home->SetLevel(4, false);
    size_t said = 0;
    // Only lines with these words are counted, so other errors during the upgrade do not disturb
    // the result. Each match adds 1.
    for (const std::string& line : ErrorLines(testing::internal::GetCapturedStdout()))
        said += line.find("no worker") != std::string::npos;
    EXPECT_EQ(said, 1u) << "a level without a worker is said once";
}

struct SPlacingCase {
    const char* name;
    // Written to the node as the flip attribute, and expected back as a negative horizontal scale.
    bool flipped;
};

void PrintTo(const SPlacingCase& c, std::ostream* os) { *os << c.name; }

class HomePlacingTest : public HomeBuildingsTest, public testing::WithParamInterface<SPlacingCase> {};

// The overlays and the workers are not children of the building but its siblings under the same
// parent. They therefore do not inherit its position, layer or flip, and the home has to pass
// these on when it joins.
TEST_P(HomePlacingTest, OverlaysAndWorkersStandAboveTheBuildingMirroredWithIt) {
    const SPlacingCase& c = GetParam();
    MakeRoad(2);
    CBaseWidget* parent = Make<CBaseWidget>();
    testing::internal::CaptureStdout();
    CMainBuilding* home =
        LoadBuilding<CMainBuilding>(std::string("point=\"1\" x=\"40\" y=\"20\" level=\"1\"") + (c.flipped ? " flip=\"1\"" : ""));
    // The layer is set before joining, because the siblings take theirs from it: 7 + 50 gives 57
    // for the overlays and 7 + 51 gives 58 for the workers.
    home->SetLayer(7);
    // Read before joining, while the layout still has its own offset; joining adds the building's
    // 40 and 20 to it.
    const Vector workersOwn = home->GetWorkersLayout()->GetPosition();
    parent->AddChild(home);
    testing::internal::GetCapturedStdout();
    const float sign = c.flipped ? -1.0f : 1.0f;

    // The loop below calls through these pointers, so a missing overlay has to end the test here.
    ASSERT_NE(home->GetOverlay(), nullptr);
    for (CBaseWidget* overlay : {home->GetOverlay(), home->GetSecondOverlay()}) {
        EXPECT_EQ(overlay->GetParent(), parent);
        EXPECT_EQ(overlay->GetLayer(), 57);
        EXPECT_EQ(overlay->GetPosition().x, 40.0f);
        EXPECT_EQ(overlay->GetPosition().y, 20.0f);
        // The overlay is drawn at 0.75, and a flipped home turns this into -0.75.
        EXPECT_FLOAT_EQ(overlay->GetScale().x, 0.75f * sign);
    }
    EXPECT_TRUE(home->GetOverlay()->IsVisible());
    // The second overlay is kept for an upgrade and stays hidden until then.
    EXPECT_FALSE(home->GetSecondOverlay()->IsVisible());
    EXPECT_EQ(home->GetOverlay()->GetTexturePath(), "images/elements/night/buildings/main/level_1_overlay.png");

    CBaseWidget* workers = home->GetWorkersLayout();
    EXPECT_EQ(workers->GetParent(), parent);
    EXPECT_EQ(workers->GetLayer(), 58);
    // The offset is added and not mirrored: the flipped case expects the same place, and only the
    // sign of the scale differs.
    EXPECT_EQ(workers->GetPosition().x, workersOwn.x + 40.0f);
    EXPECT_EQ(workers->GetPosition().y, workersOwn.y + 20.0f);
    EXPECT_FLOAT_EQ(workers->GetScale().x, sign);
    EXPECT_EQ(workers->GetChildren().size(), 2u) << "level 1: two workers at home";

    ASSERT_NE(home->GetParachute(), nullptr);
    // Unlike the overlays, the parachute goes to the field's layer, not to the building's parent.
    // It keeps its own high layer and is hidden until a delivery.
    EXPECT_EQ(home->GetParachute()->GetParent(), layer) << "among the persons";
    EXPECT_EQ(home->GetParachute()->GetLayer(), 500);
    EXPECT_FALSE(home->GetParachute()->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, HomePlacingTest,
                         testing::Values(SPlacingCase{"plain", false}, SPlacingCase{"flipped", true}),
                         [](const testing::TestParamInfo<SPlacingCase>& info) { return std::string(info.param.name); });

// No road is made and the node gives no point, so joining a parent adds no overlay or parachute.
// The workers' layout exists but stays without a parent.
TEST_F(HomeBuildingsTest, HomeInTheEditorStaysBare) {
    CBaseWidget* parent = Make<CBaseWidget>();
    testing::internal::CaptureStdout();
    CMainBuilding* home = LoadBuilding<CMainBuilding>("level=\"1\"");
    parent->AddChild(home);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(home->GetOverlay(), nullptr);
    EXPECT_EQ(home->GetParachute(), nullptr);
    EXPECT_EQ(home->GetWorkersLayout()->GetParent(), nullptr);
}

TEST_F(HomeBuildingsTest, UpgradeSwapsInTheNextLevelsPicturesAndWorkers) {
    MakeRoad(2);
    // Level 1 calls for the worker at index 1, so the list needs two entries even though only the
    // pictures are checked.
    scene->GetField().SetWorkers({Worker(1), Worker(0)});
    testing::internal::CaptureStdout();
    CMainBuilding* home = LoadBuilding<CMainBuilding>("point=\"1\" level=\"0\"");
    layer->AddChild(home);
    home->SetLevel(1, false);
    // The new picture appears at once in the second image. When the change is over, the main image
    // takes the same picture and the second one is hidden again, ready for the next upgrade.
    EXPECT_TRUE(home->GetSecondImage()->IsVisible());
    EXPECT_EQ(home->GetSecondImage()->GetTexturePath(), "images/elements/night/buildings/main/level_1.png");
    // 2 s is enough for the change to finish; the checks after it look at the settled state.
    Frames(2.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(home->GetMainImage()->GetTexturePath(), "images/elements/night/buildings/main/level_1.png");
    EXPECT_EQ(home->GetOverlay()->GetTexturePath(), "images/elements/night/buildings/main/level_1_overlay.png");
    EXPECT_FALSE(home->GetSecondImage()->IsVisible());
    EXPECT_FALSE(home->GetSecondOverlay()->IsVisible());
    EXPECT_TRUE(home->GetWorkersLayout()->IsVisible());
    EXPECT_EQ(home->GetWorkersLayout()->GetChildren().size(), 2u);
    // 51 above the home, the same distance as in the placing cases (58 - 7), so workers put in
    // later do not slip behind the overlay.
    EXPECT_EQ(home->GetWorkersLayout()->GetLayer(), home->GetLayer() + 51) << "the swap keeps its layer";
}

// ---- cellar ----

struct SCellarTypeCase {
    const char* name;
    // The attribute as written; none when null.
    const char* value;
    // The type expected after loading: 0 to 4, also where the attribute itself is bad.
    int type;
    // Whether the load must log an error about the attribute.
    bool reported;
};

void PrintTo(const SCellarTypeCase& c, std::ostream* os) { *os << c.name; }

class CellarTypeTest : public HomeBuildingsTest, public testing::WithParamInterface<SCellarTypeCase> {};

// One number drives the description key, the template, the saved attribute and the product, so all
// four are checked against it. A missing attribute means type 0 without an error; one that is no
// whole number from 0 to 4 gives type 1 and one error.
TEST_P(CellarTypeTest, TypeChoosesKeyTemplateSaveAndProduct) {
    const SCellarTypeCase& c = GetParam();
    MakeRoad(2);
    const std::string attribute = c.value ? std::string(" cellar_type=\"") + c.value + "\"" : std::string();
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\"" + attribute);
    layer->AddChild(cellar);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    size_t typeErrors = 0;
    // Other errors may be logged while loading and joining, so only lines naming the attribute
    // count.
    for (const std::string& line : errors) typeErrors += line.find("cellar_type") != std::string::npos;
    EXPECT_EQ(typeErrors, c.reported ? 1u : 0u);

    // The order is the type's own numbering, so the index turns type 3 into iron.
    const char* words[] = {"food", "wood", "stone", "iron", "gold"};
    EXPECT_EQ(cellar->GetCellarType(), c.type);
    EXPECT_EQ(cellar->GetDescriptionId(), std::string("building_cellar_") + words[c.type]);
    // The next line reads the first child, so an empty template must stop the test here.
    ASSERT_FALSE(cellar->GetTemplateWidget()->GetChildren().empty()) << "the type's template is loaded";
    EXPECT_EQ(cellar->GetTemplateWidget()->GetChildren()[0]->GetName(), std::string("cellar_") + words[c.type]);

    pugi::xml_document saved;
    pugi::xml_node node = saved.append_child("object");
    cellar->SaveToNode(node);
    // The fallback -9 is no valid type, so a missing attribute cannot pass for type 0.
    EXPECT_EQ(node.attribute("cellar_type").as_int(-9), c.type);

    cellar->Produce();
    ASSERT_NE(cellar->GetCurrentProduct(), nullptr);
    // Compared by pointer: the current product is the very widget kept for this type, not a copy
    // of it.
    EXPECT_EQ(cellar->GetCurrentProduct(), cellar->GetProduct(c.type));
    EXPECT_EQ(cellar->GetCurrentProduct()->GetResourceId(), std::string("cellar_resource_") + words[c.type]);
}

// 5 and -1 are the nearest values outside the range. 2x begins with a valid number and must still
// be refused as a whole, and the huge value does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, CellarTypeTest,
                         testing::Values(SCellarTypeCase{"absent", nullptr, 0, false},
                                         SCellarTypeCase{"iron", "3", 3, false},
                                         SCellarTypeCase{"gold", "4", 4, false},
                                         SCellarTypeCase{"above", "5", 1, true},
                                         SCellarTypeCase{"negative", "-1", 1, true},
                                         SCellarTypeCase{"word", "stone", 1, true},
                                         SCellarTypeCase{"trailing", "2x", 1, true},
                                         SCellarTypeCase{"huge", "99999999999999999999", 1, true}),
                         [](const testing::TestParamInfo<SCellarTypeCase>& info) {
                             return std::string(info.param.name);
                         });

// The node says level 0, yet the cellar comes out at level 1 of 1: it has nothing to build or
// upgrade.
TEST_F(HomeBuildingsTest, CellarIsCompleteWithADoubledCycle) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\" level=\"0\"");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cellar->GetLevel(), 1);
    EXPECT_EQ(cellar->GetMaxLevel(), 1);
    EXPECT_EQ(cellar->GetBuildingKind(), CBaseBuilding::Kind_Cellar);
    EXPECT_FLOAT_EQ(cellar->GetProductionTime(), 2.0f * ConfiguredProductionTime());
    // The animation runs up to frame 20, holds it at indexes 19 to 21 and goes back down. On the
    // way back the frame is 41 minus the index: index 22 gives 19, index 39 gives 2 and index 40
    // gives 1.
    const std::vector<int32_t> frames = cellar->GetAnimation()->GetFrames();
    ASSERT_EQ(frames.size(), 41u);
    EXPECT_EQ(frames[19], 20);
    EXPECT_EQ(frames[20], 20);
    EXPECT_EQ(frames[21], 20);
    EXPECT_EQ(frames[22], 19);
    EXPECT_EQ(frames[39], 2);
    EXPECT_EQ(frames[40], 1);
}

// The steps go round in both directions: from 4 on to 0, back to 4, then to 3. The description key
// follows the type.
TEST_F(HomeBuildingsTest, CellarTypeStepsWrapAndReloadTheTemplate) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\" cellar_type=\"4\"");
    cellar->NextType();
    EXPECT_EQ(cellar->GetCellarType(), 0);
    cellar->PrevType();
    EXPECT_EQ(cellar->GetCellarType(), 4);
    cellar->PrevType();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cellar->GetCellarType(), 3);
    EXPECT_EQ(cellar->GetDescriptionId(), "building_cellar_iron");
    // Three steps have loaded three templates after the first one, so a single child shows that
    // each reload removed the widgets before it.
    ASSERT_EQ(cellar->GetTemplateWidget()->GetChildren().size(), 1u) << "the old template's widgets are gone";
    EXPECT_EQ(cellar->GetTemplateWidget()->GetChildren()[0]->GetName(), "cellar_iron");
}

// An ordinary take needs two things: the timer at kProductOut and a current product. The calls
// below add them one at a time.
TEST_F(HomeBuildingsTest, CellarHandsOutOnlyAProductThatIsOut) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\" cellar_type=\"2\"");
    layer->AddChild(cellar);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(cellar->TakeProduct(false)) << "the cycle is still running";
    // Sets the timer alone; with no product made, the take must still fail.
    cellar->SetProductionTimer(CBaseBuilding::kProductOut);
    EXPECT_FALSE(cellar->TakeProduct(false)) << "no product came out";
    cellar->Produce();
    EXPECT_TRUE(cellar->TakeProduct(false));
    // A successful take puts the timer back to zero, which starts the next cycle.
    EXPECT_EQ(cellar->GetProductionTimer(), 0.0f);
    // The cycle has only just restarted, so without the force this call would be refused like the
    // first one.
    EXPECT_TRUE(cellar->TakeProduct(true)) << "forced, the type's product is handed out at once";
}

// product_x and product_y are offsets from the cellar: 50 + 30 gives 80 and 60 - 20 gives 40 as
// the resting place.
TEST_F(HomeBuildingsTest, CellarProductFliesToItsPointAndWaits) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\" x=\"50\" y=\"60\" cellar_type=\"0\" product_x=\"30\" product_y=\"-20\"");
    layer->AddChild(cellar);
    testing::internal::GetCapturedStdout();
    CBasePathObject* food = cellar->GetProduct(0);
    ASSERT_NE(food, nullptr);
    EXPECT_FALSE(food->IsVisible()) << "hidden until the first cycle ends";
    // The product hangs on the field's layer and not on the cellar, so the positions below are in
    // the layer's coordinates.
    EXPECT_EQ(food->GetParent(), layer);

    cellar->Produce();
    // The flight starts 10 below the cellar's own y of 60; y grows downwards.
    EXPECT_EQ(food->GetPosition().y, 70.0f) << "it starts just below the cellar";
    // 1.2 s covers the whole flight, after which the product is enabled and can be fetched.
    Frames(1.2f);
    EXPECT_TRUE(food->IsVisible());
    EXPECT_FALSE(food->IsDisabled()) << "it waits for a worker";
    EXPECT_FLOAT_EQ(food->GetPosition().x, 80.0f);
    EXPECT_FLOAT_EQ(food->GetPosition().y, 40.0f);
}

// Needs the building base's production cycle.
TEST_F(HomeBuildingsTest, CellarCycleLastsTwiceTheProductionTime) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CCellar* cellar = LoadBuilding<CCellar>("point=\"1\" cellar_type=\"2\"");
    layer->AddChild(cellar);
    testing::internal::GetCapturedStdout();
    scene->SetWaitingForStart(false);
    const float cycle = 2.0f * ConfiguredProductionTime();
    // The checks stand one second before and one second after the expected end, so the coarse 0.25
    // s step cannot decide the result.
    Frames(cycle - 1.0f, 0.25f);
    EXPECT_EQ(cellar->GetCurrentProduct(), nullptr);
    Frames(2.0f, 0.25f);
    EXPECT_EQ(cellar->GetCurrentProduct(), cellar->GetProduct(2));
    // The timer rests at this mark while the product is out, and TakeProduct looks for it there.
    EXPECT_EQ(cellar->GetProductionTimer(), CBaseBuilding::kProductOut);
}

// ---- master's and companion's houses ----

TEST_F(HomeBuildingsTest, HousesBringTheirPersonOnlyOnARiseToLevelOne) {
    MakeRoad(2);
    testing::internal::CaptureStdout();
    CMasterBuilding* master = LoadBuilding<CMasterBuilding>("point=\"1\" level=\"0\"");
    CWarriorBuilding* warrior = LoadBuilding<CWarriorBuilding>("point=\"1\" level=\"0\"");
    CField& field = scene->GetField();

    master->SetLevel(1, false);
    warrior->SetLevel(1, false);
    // The pointers are kept to compare identity later: a new person of the same kind would have
    // another address.
    IFieldPerson* first = field.GetMaster();
    IFieldPerson* companion = field.GetFrenky();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(companion, nullptr);

    // A tower's guard takes the level away, then the workers build it again.
    master->SetLevel(0, true);
    warrior->SetLevel(0, true);
    master->SetLevel(1, false);
    warrior->SetLevel(1, false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(field.GetMaster(), first);
    EXPECT_EQ(field.GetFrenky(), companion);
}

// A master's house that is loaded already built brings its master when it joins the field, not
// while loading, because until then it may have no road point to place him on.
TEST_F(HomeBuildingsTest, BuiltMasterHouseBringsTheMasterWhenAddedToTheField) {
    MakeRoad(2);
    CField& field = scene->GetField();
    testing::internal::CaptureStdout();
    // On a link: the loader gives it its road point only after loading.
    CMasterBuilding* master = LoadBuilding<CMasterBuilding>("p1=\"0\" p2=\"1\" percent=\"0.5\" level=\"1\"");
    CWarriorBuilding* warrior = LoadBuilding<CWarriorBuilding>("point=\"1\" level=\"1\"");
    EXPECT_EQ(field.GetMaster(), nullptr) << "not while loading";
    // The point is set before AddChild, as the loader does; the master is placed on it during the
    // join.
    master->SetPoint(PointAt(1));
    layer->AddChild(master);
    layer->AddChild(warrior);
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    // An error naming SpawnMaster would mean that the house tried to place the master too early or
    // without a point.
    for (const std::string& line : errors) EXPECT_EQ(line.find("SpawnMaster"), std::string::npos) << line;
    ASSERT_NE(field.GetMaster(), nullptr);
    EXPECT_EQ(field.GetMasterPoint(), PointAt(1));
    EXPECT_EQ(field.GetFrenky(), nullptr) << "a built companion's house brings nobody";
}

// ---- guard tower ----

struct STowerCase {
    const char* name;
    // The number of a building kind; the case names in the list below tell which is which.
    int kind;
    int level;
    // The building's point on the road 0 - ... - 5; the tower stands on 0.
    int point;
    // Whether an order for the building already waits in the action queue.
    bool ordered;
    // A worker carrying an order for the building, visible or not; none when -1.
    int servedVisible;
    // The building's own damage flag. It is separate from the list of damaged buildings below, and
    // either one alone rules the building out.
    bool damageFlag;
    bool listed;
    bool targeted;
};

void PrintTo(const STowerCase& c, std::ostream* os) { *os << c.name; }

class TowerSearchTest : public HomeBuildingsTest, public testing::WithParamInterface<STowerCase> {};

// The first case is a building the guard may take, and most others change one thing about it.
// Kinds 2, 3 and 6 can be attacked; 1, 4 and 5 cannot.
TEST_P(TowerSearchTest, SkipsWhatTheGuardMustNotTake) {
    const STowerCase& c = GetParam();
    MakeRoad(6);
    CField& field = scene->GetField();
    RecordingTower* tower = Make<RecordingTower>();
    tower->SetPoint(PointAt(0));
    // This tower was not loaded from a node, so its kind is set by hand.
    tower->SetBuildingKind(CBaseBuilding::Kind_GuardTower);
    PlainBuilding* building = Make<PlainBuilding>();
    building->SetResourceId("building_food");
    building->Set(c.kind, c.level);
    building->SetPoint(PointAt(c.point));
    building->SetDamaged(c.damageFlag);
    field.AddObject(tower);
    field.AddObject(building);
    StubWorker* worker = Worker(1);
    // An idle worker without a target must not protect the building; only the served cases give
    // him one.
    worker->free = true;
    field.SetWorkers({worker});
    if (c.servedVisible >= 0) {
        worker->target = building;
        // A hidden worker does not count as serving the building, so the guard may still take it.
        worker->SetVisible(c.servedVisible == 1);
    }
    if (c.ordered) {
        // Asserted because a refused order would leave the queue empty and the case would check
        // nothing.
        ASSERT_TRUE(CGameActionManager::GetInstance()->AddAction(building, 4, 0));
    }
    if (c.listed) CGuardTowerBuilding::ListDamaged(building);

    EXPECT_EQ(tower->FindTarget(), c.targeted ? building : nullptr);
    // The list is static and would carry the building into the next case, so it is taken off
    // whether it was listed or not.
    CGuardTowerBuilding::UnlistDamaged(building);
}

// The last two cases mark the shortest route. From point 0 to point 1 the route has two points,
// which is too short; to point 2 it has three, which is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerSearchTest,
    testing::Values(STowerCase{"factory", 2, 1, 3, false, -1, false, false, true},
                    STowerCase{"master_house", 6, 1, 3, false, -1, false, false, true},
                    STowerCase{"cellar", 3, 1, 3, false, -1, false, false, true},
                    STowerCase{"home_building", 1, 1, 3, false, -1, false, false, false},
                    STowerCase{"companion_house", 4, 1, 3, false, -1, false, false, false},
                    STowerCase{"tower", 5, 1, 3, false, -1, false, false, false},
                    STowerCase{"unbuilt", 2, 0, 3, false, -1, false, false, false},
                    STowerCase{"ordered", 2, 1, 3, true, -1, false, false, false},
                    STowerCase{"served", 2, 1, 3, false, 1, false, false, false},
                    STowerCase{"served_by_hidden_worker", 2, 1, 3, false, 0, false, false, true},
                    STowerCase{"damage_flag", 2, 1, 3, false, -1, true, false, false},
                    STowerCase{"listed_damaged", 2, 1, 3, false, -1, false, true, false},
                    STowerCase{"two_point_route", 2, 1, 1, false, -1, false, false, false},
                    STowerCase{"three_point_route", 2, 1, 2, false, -1, false, false, true}),
    [](const testing::TestParamInfo<STowerCase>& info) { return std::string(info.param.name); });

// The first building is only one step away and so is passed over. Of the other two, the one added
// earlier wins, although it stands at point 5 and the later one at point 3: distance does not
// matter beyond the minimum.
TEST_F(HomeBuildingsTest, TowerTakesTheFirstEligibleBuildingInFieldOrder) {
    MakeRoad(6);
    CField& field = scene->GetField();
    RecordingTower* tower = Make<RecordingTower>();
    tower->SetPoint(PointAt(0));
    PlainBuilding* near = Make<PlainBuilding>();
    near->Set(CBaseBuilding::Kind_Factory, 1);
    near->SetPoint(PointAt(1));
    PlainBuilding* first = Make<PlainBuilding>();
    first->Set(CBaseBuilding::Kind_Factory, 2);
    first->SetPoint(PointAt(5));
    PlainBuilding* second = Make<PlainBuilding>();
    second->Set(CBaseBuilding::Kind_Factory, 1);
    second->SetPoint(PointAt(3));
    // The order of this list is what the result depends on.
    for (IFieldObject* object : std::vector<IFieldObject*>{near, first, second}) field.AddObject(object);
    EXPECT_EQ(tower->FindTarget(), first);
}

// The timer counts only while the guard is hidden, which means at home. Turns of 100 ms make the
// sums easy: ten of them are one second.
TEST_F(HomeBuildingsTest, TowerSendsAfterItsGuardWasHomeForTheInterval) {
    MakeRoad(6);
    CField& field = scene->GetField();
    testing::internal::CaptureStdout();
    RecordingTower* tower = Make<RecordingTower>();
    tower->SetPoint(PointAt(0));
    // The tower is loaded, then joins the layer with its point set; only then does it have the
    // guard asserted below.
    tower->LoadVisuals(pugi::xml_node());
    layer->AddChild(tower);
    testing::internal::GetCapturedStdout();
    PlainBuilding* target = Make<PlainBuilding>();
    target->Set(CBaseBuilding::Kind_Factory, 1);
    target->SetPoint(PointAt(4));
    field.AddObject(target);
    ASSERT_NE(tower->GetGuard(), nullptr);
    EXPECT_EQ(tower->GetSendInterval(), 35.0f);

    // Out on the road, the guard's time does not count.
    tower->GetGuard()->SetVisible(true);
    // 5 s pass with the guard visible, and none of it reaches the timer.
    for (int i = 0; i < 50; ++i) Turn(100.0);
    EXPECT_EQ(tower->GetSendTimer(), 0.0f);

    tower->GetGuard()->SetVisible(false);
    // 340 turns are 34 s, one short of the interval, so nothing may be sent yet.
    for (int i = 0; i < 340; ++i) Turn(100.0);
    EXPECT_TRUE(tower->sends.empty());
    // 15 more turns bring the time to 35.5 s, past the 35 s, and exactly one send follows.
    for (int i = 0; i < 15; ++i) Turn(100.0);
    ASSERT_EQ(tower->sends.size(), 1u);
    EXPECT_EQ(tower->sends[0], target);
    // The target goes on the list with the send itself, even though this tower's SendGuard only
    // records the call.
    EXPECT_TRUE(CGuardTowerBuilding::IsDamageListed(target));
    // The timer has started again from zero and not run on past the interval.
    EXPECT_LT(tower->GetSendTimer(), 35.0f);

    // A taken tower stays quiet.
    tower->SetLevel(1, false);
    // 40 s are more than a whole interval, yet the count stays at the one earlier send.
    for (int i = 0; i < 400; ++i) Turn(100.0);
    EXPECT_EQ(tower->sends.size(), 1u);
    // The building would otherwise stay in the static list after this test.
    CGuardTowerBuilding::UnlistDamaged(target);
}

// A click queues one order, with the kind for taking a tower and performer 2. Once the tower is at
// level 1, its max, a click queues nothing.
TEST_F(HomeBuildingsTest, TowerClickOrdersTheCompanionOnlyBelowItsMax) {
    MakeRoad(3);
    CField& field = scene->GetField();
    field.SetFrenky(Make<IdlePerson>());
    RecordingTower* tower = Make<RecordingTower>();
    tower->SetPoint(PointAt(2));
    tower->OnClick();
    ASSERT_EQ(CGameActionManager::GetInstance()->GetQueue().size(), 1u);
    EXPECT_EQ(CGameActionManager::GetInstance()->GetQueue()[0]->kind, CGuardTowerBuilding::kTakeTowerKind);
    EXPECT_EQ(CGameActionManager::GetInstance()->GetQueue()[0]->performer, 2);
    // The first order is removed, so that an empty queue at the end can only mean that the second
    // click added none.
    CGameActionManager::GetInstance()->Reset();
    tower->SetLevel(1, false);
    tower->OnClick();
    EXPECT_TRUE(CGameActionManager::GetInstance()->GetQueue().empty());
}

// The companion takes the tower's order, works it at the tower and walks home; the tower is taken.
TEST_F(HomeBuildingsTest, CompanionTakesTheTowerAndWalksHome) {
    MakeRoad(3);
    CField& field = scene->GetField();
    testing::internal::CaptureStdout();
    auto* tower = LoadBuilding<CGuardTowerBuilding>("point=\"2\" level=\"0\"");
    layer->AddChild(tower);
    // Puts the companion on the road at point 0 straight away; this is also the home he returns
    // to.
    field.ActivateFrenkyFast(PointAt(0));
    auto* frenky = dynamic_cast<CFrenky*>(field.GetFrenky());
    ASSERT_NE(frenky, nullptr);
    tower->OnClick();
    // Hands out the waiting order with no time passing, so the job can be checked before he takes
    // a step.
    CGameActionManager::GetInstance()->Update(0.0f);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_ToTower);
    // Stops at the frame in which the level rises, while the companion is still at the start of
    // his way home. The 400 frames, 20 s, are only a limit that keeps a failure from looping for
    // ever.
    for (int i = 0; i < 400 && tower->GetLevel() < 1; ++i) Frame(layer, 0.05f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(tower->GetLevel(), 1);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_WalkHome);
    // He is free as soon as the work is done and need not reach home before he can take another
    // order.
    EXPECT_TRUE(frenky->IsFree());
    EXPECT_TRUE(CGameActionManager::GetInstance()->GetQueue().empty());
    // Again a limit and not a duration: he has at most 5 s to get home.
    for (int i = 0; i < 100 && frenky->GetJob() != CFrenky::Job_Home; ++i) Frame(layer, 0.05f);
    EXPECT_EQ(frenky->GetJob(), CFrenky::Job_Home);
    // Compared exactly, so he must end on the point itself and not merely near it.
    EXPECT_EQ(frenky->GetPosition(), PointAt(0)->position);
}

TEST_F(HomeBuildingsTest, TowerTracesItsFramesOnlyWithCheats) {
    MakeRoad(2);
    RecordingTower* tower = Make<RecordingTower>();
    tower->SetPoint(PointAt(0));
    for (bool cheats : {false, true}) {
        // The same tower is used for both values, so the setting has to be read at each update and
        // not once when the tower is made.
        m_app.GetConfigStore().SetBool("cheats", cheats);
        testing::internal::CaptureStdout();
        tower->Update(0.016f);
        const std::string out = testing::internal::GetCapturedStdout();
        // Both directions in one check: the line must be there with cheats and must be missing
        // without them.
        EXPECT_EQ(out.find("CGuardTowerBuilding::Update - Start") != std::string::npos, cheats) << out;
    }
}

}  // namespace
