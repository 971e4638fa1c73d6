/*
 * Runs a real CField and reads back what it says about guards, workers, the two special persons,
 * quest marks and its own lists. The fixture holds the field by value, so each test starts with an
 * empty one, and points have to be added before persons or objects can stand on them. Widgets come
 * from MakeWidget and MakeObject and reach the field as bare pointers. Most effects are read
 * straight after the call; the fade of ActivateFrenky needs Turn, which moves the fake clock and
 * runs a frame.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "gameplay/QuestMark.h"
#include "helpers/ActionQueue.h"
#include "persons/Frenky.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Worker.h"

using namespace field_test;
using QVX::Vector;

namespace {

// One guard and the answer expected for it. The alpha is on the 0 to 255 scale and goes in through
// SetOpacity.
struct GuardCase {
    const char* name;
    bool visible;
    int alpha;
    bool onRoad;
};
// GoogleTest prints a parameter with this operator, so a failing case shows its name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const GuardCase& c) { return out << c.name; }

// FieldTest is already a GoogleTest fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second testing::Test base.
class GuardOnRoadTest : public FieldTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardOnRoadTest, CountsOnlyVisibleGuardsAboveAlpha50) {
    const GuardCase& c = GetParam();
    // A guard out of sight comes first: it must not decide the answer.
    CGuard* hidden = MakeWidget<CGuard>();
    hidden->SetVisible(false);
    field.AddGuard(hidden);
    CGuard* guard = MakeWidget<CGuard>();
    guard->SetVisible(c.visible);
    guard->SetOpacity(static_cast<float>(c.alpha));
    field.AddGuard(guard);
    EXPECT_EQ(field.IsGuardOnRoad(), c.onRoad);
}

// 50 and 51 stand on either side of the limit and show that the comparison is strict. The
// invisible guard at 255 shows that a high alpha does not make up for being hidden.
INSTANTIATE_TEST_SUITE_P(Cases, GuardOnRoadTest,
                         ::testing::Values(GuardCase{"alpha50", true, 50, false}, GuardCase{"alpha51", true, 51, true},
                                           GuardCase{"invisible", false, 255, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, NoGuardsMeansNoGuardOnRoad) { EXPECT_FALSE(field.IsGuardOnRoad()); }

// With the four states below, index 0 is passed over for job 0 and index 1 for being busy. Indexes
// 2 and 3 are alike, so getting index 2 proves that list order decides.
TEST_F(FieldTest, FreeWorkerIsTheFirstInPlayAndFree) {
    EXPECT_EQ(field.FindFreeWorker(), nullptr);
    std::vector<IFieldPerson*> workers;
    const struct {
        int job;
        bool free;
    } states[] = {{0, true}, {1, false}, {1, true}, {1, true}};
    for (const auto& s : states) {
        CWorker* worker = MakeWidget<CWorker>();
        worker->SetJob(s.job);
        worker->SetFree(s.free);
        workers.push_back(worker);
    }
    field.SetWorkers(workers);
    EXPECT_EQ(field.FindFreeWorker(), workers[2]);
}

// Worker b has job 0, which FindFreeWorker passes over, yet the skin has to reach it as well.
TEST_F(FieldTest, WorkersSkinGoesToEveryWorker) {
    CWorker* a = MakeWidget<CWorker>();
    CWorker* b = MakeWidget<CWorker>();
    b->SetJob(0);
    field.SetWorkers({a, b});
    field.SetWorkersSkin("xml/persons/worker_day.xml");
    EXPECT_EQ(a->GetSkin(), "xml/persons/worker_day.xml");
    EXPECT_EQ(b->GetSkin(), "xml/persons/worker_day.xml");
}

// Activation, job, points and layer are in place as soon as the call returns; the opacity alone is
// left to the frames that follow.
TEST_F(FieldTest, ActivateFrenkyFadesInOver035Seconds) {
    SGamePoint* point = field.AddPoint(Vector(120.0f, 340.0f, 0.0f));
    field.ActivateFrenky(point);
    auto* frenky = dynamic_cast<CFrenky*>(field.GetFrenky());
    ASSERT_NE(frenky, nullptr);
    EXPECT_EQ(frenky->GetParent(), layer);
    EXPECT_TRUE(frenky->IsActivated());
    EXPECT_EQ(frenky->GetJob(), CField::kFrenkyJob);
    EXPECT_EQ(field.GetFrenkyPoint(), point);
    EXPECT_EQ(frenky->GetHomePoint(), point);
    EXPECT_EQ(frenky->GetCurrentPointId(), point->id);
    // The layer is taken from the y of the point, here 340.
    EXPECT_EQ(frenky->GetLayer(), 340);
    ASSERT_NE(frenky->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(frenky->GetCurrentAnimation()->GetParent(), frenky);
    EXPECT_EQ(frenky->GetCurrentAnimation()->GetTag(), CFrenky::kAnimationTag);
    EXPECT_TRUE(frenky->GetCurrentAnimation()->IsVisible());
    EXPECT_EQ(frenky->GetColor().GetA(), 0);

    // Six frames of 50 ms make 300 ms, short of the 350 ms fade, so the alpha must lie strictly
    // between its ends. The seventh frame reaches 350 ms, and the frames of 0 ms add no time.
    Turn(0);
    for (int i = 0; i < 6; ++i) Turn(50);
    const int midway = frenky->GetColor().GetA();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    Turn(50);
    Turn(0);
    EXPECT_EQ(frenky->GetColor().GetA(), 255);
    EXPECT_TRUE(frenky->IsVisible());
}

TEST_F(FieldTest, ActivateFrenkyFastShowsItAtOnce) {
    SGamePoint* point = field.AddPoint(Vector(10.0f, 20.0f, 0.0f));
    field.ActivateFrenkyFast(point);
    auto* frenky = dynamic_cast<CFrenky*>(field.GetFrenky());
    ASSERT_NE(frenky, nullptr);
    EXPECT_EQ(frenky->GetColor().GetA(), 255);
    EXPECT_TRUE(frenky->IsActivated());
    EXPECT_EQ(frenky->GetCurrentAnimation(), frenky->GetAnimation());
    // A fade would hang on the person as an action queue child. Finding none shows that full alpha
    // was set directly and nothing is left to change it later.
    for (const CBaseWidget* child : frenky->GetChildren())
        EXPECT_EQ(dynamic_cast<const QVX::stratum::helpers::CActionQueue*>(child), nullptr);
}

TEST_F(FieldTest, SpawnFrenkyLeavesItHiddenAndInactiveAtTheBuilding) {
    SGamePoint* point = field.AddPoint(Vector(300.0f, 200.0f, 0.0f));
    TestObject* house = MakeObject(point, 1);
    field.SpawnFrenky(house);
    auto* frenky = dynamic_cast<CFrenky*>(field.GetFrenky());
    ASSERT_NE(frenky, nullptr);
    EXPECT_FALSE(frenky->IsVisible());
    EXPECT_FALSE(frenky->IsActivated());
    // While hidden, the person exists but its animation is not attached to any parent.
    EXPECT_EQ(frenky->GetAnimation()->GetParent(), nullptr);
    EXPECT_EQ(frenky->GetJob(), CField::kFrenkyJob);
    EXPECT_EQ(field.GetFrenkyPoint(), point);
    EXPECT_EQ(frenky->GetPosition().x, 300.0f);
}

TEST_F(FieldTest, SpawnMasterHiddenWhenNotActivated) {
    SGamePoint* point = field.AddPoint(Vector(50.0f, 60.0f, 0.0f));
    field.SpawnMaster(MakeObject(point, 1), false);
    auto* master = dynamic_cast<CMaster*>(field.GetMaster());
    ASSERT_NE(master, nullptr);
    EXPECT_FALSE(master->IsVisible());
    EXPECT_FALSE(master->IsActivated());
    // An inactive master has no current animation at all, whereas the activated one in the next
    // test shows the first of its list.
    EXPECT_EQ(master->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(master->GetJob(), CField::kMasterJob);
    EXPECT_EQ(master->GetCurrentPointId(), point->id);
    EXPECT_EQ(master->GetHomePoint(), point);
    EXPECT_EQ(field.GetMasterPoint(), point);
    EXPECT_EQ(master->GetParent(), layer);
}

TEST_F(FieldTest, SpawnMasterActivatedShowsItsFirstAnimation) {
    SGamePoint* point = field.AddPoint(Vector(50.0f, 60.0f, 0.0f));
    field.SpawnMaster(MakeObject(point, 1), true);
    auto* master = dynamic_cast<CMaster*>(field.GetMaster());
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->IsVisible());
    EXPECT_TRUE(master->IsActivated());
    // This has to stop the test on an empty list, because front() on an empty vector is undefined.
    ASSERT_FALSE(master->GetAnimations().empty());
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetAnimations().front());
    EXPECT_TRUE(master->GetAnimations().front()->IsVisible());
    EXPECT_EQ(master->GetJob(), CField::kMasterJob);
}

// Mended: a building without a road point is reported and skipped instead of dereferenced.
TEST_F(FieldTest, SpawningSkipsABuildingWithoutRoadPoint) {
    TestObject* building = MakeObject(nullptr, 1);
    building->SetResourceId("building_warrior");
    testing::internal::CaptureStdout();
    field.SpawnFrenky(building);
    field.SpawnMaster(building, true);
    field.SpawnMaster(nullptr, false);
    field.ActivateFrenky(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(field.GetFrenky(), nullptr);
    EXPECT_EQ(field.GetMaster(), nullptr);
    // No person was attached to the layer before the missing point was noticed.
    EXPECT_TRUE(layer->GetChildren().empty());
    EXPECT_NE(out.find("building_warrior"), std::string::npos) << out;
}

TEST_F(FieldTest, RefreshMarksSetsQuestMarksByTheCostCheck) {
    SGamePoint* point = field.AddPoint(Vector());
    TestObject* ready = MakeObject(point);
    TestObject* lacking = MakeObject(point);
    lacking->payable = false;
    TestObject* unmarked = MakeObject(point);
    // The mark starts out ready, so finding it not ready later proves that the refresh takes a
    // mark back as well as setting it.
    lacking->GetQuestMark()->SetReady();
    field.AddQuestObject(ready);
    field.AddQuestObject(lacking);
    field.RefreshMarks(1);
    EXPECT_TRUE(ready->GetQuestMark()->IsReady());
    EXPECT_FALSE(lacking->GetQuestMark()->IsReady());
    // The refresh asks with checkOnly set, so looking at the cost does not count as paying it.
    EXPECT_TRUE(ready->lastCheckOnly);
    // This object stands on the same point but was not added to the quest objects, so its cost is
    // not asked for.
    EXPECT_EQ(unmarked->checks, 0);

    // Leaving the list ends the refreshes.
    field.RemoveQuestObject(ready);
    // Both answers are swapped. The object still listed follows its new answer, while the removed
    // one keeps the ready mark it had although it can no longer be paid.
    lacking->payable = true;
    ready->payable = false;
    field.RefreshMarks(0);
    EXPECT_TRUE(ready->GetQuestMark()->IsReady());
    EXPECT_TRUE(lacking->GetQuestMark()->IsReady());
}

TEST_F(FieldTest, ClearTwiceIsHarmlessAndKeepsRoomForQuestObjects) {
    SGamePoint* point = field.AddPoint(Vector());
    TestObject* object = MakeObject(point);
    field.AddObject(object);
    field.AddQuestObject(object);
    field.SetSelectedObject(object);
    field.SetWorkers({MakeWidget<CWorker>()});
    field.Clear();
    field.Clear();
    EXPECT_TRUE(field.GetPoints().empty());
    EXPECT_TRUE(field.GetObjects().empty());
    EXPECT_TRUE(field.GetQuestObjects().empty());
    // Clearing drops the elements but must leave at least the reserved capacity.
    EXPECT_GE(field.GetQuestObjects().capacity(), CField::kQuestObjectsRoom);
    EXPECT_TRUE(field.GetWorkers().empty());
    EXPECT_EQ(field.GetSelectedObject(), nullptr);
    // Ids start again at 0, so an id still equals the index of its point in the list.
    EXPECT_EQ(field.AddPoint(Vector())->id, 0);
}

}  // namespace
