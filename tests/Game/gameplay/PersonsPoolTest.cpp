/*
 * Checks how the pool of persons is filled, reset between levels and released. The number of
 * workers comes from the max_workers setting, which each test sets before the pool is filled. Most
 * of the tests use a pool owned by the fixture, while the last goes through the shared one and
 * must therefore release it before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FieldTestSupport.h"
#include "gameplay/GameAction.h"
#include "gameplay/PersonsPool.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"

using namespace field_test;
using QVX::Vector;

namespace {

class PersonsPoolTest : public FieldTest {
protected:
    // The persons are put on the fixture's list before the base teardown runs, while the pool can
    // still name them. The hero is checked for null because a test may leave this pool unfilled,
    // as the shared-pool test does.
    void TearDown() override {
        // The pool's persons are persistent; the test's pool goes with the test.
        if (pool.GetMorvane()) made.push_back(pool.GetMorvane()->GetWidget());
        for (IFieldPerson* worker : pool.GetWorkers()) made.push_back(worker->GetWidget());
        FieldTest::TearDown();
    }
    CPersonsPool pool;
};

TEST_F(PersonsPoolTest, CreatesTheHeroAndMaxWorkersPersistent) {
    m_app.GetConfigStore().SetInt("max_workers", 3);
    pool.Create();
    ASSERT_NE(dynamic_cast<CMorvane*>(pool.GetMorvane()), nullptr);
    ASSERT_EQ(pool.GetWorkers().size(), 3u);
    EXPECT_TRUE(pool.GetMorvane()->GetWidget()->IsPersistent());
    for (IFieldPerson* worker : pool.GetWorkers()) {
        EXPECT_NE(dynamic_cast<CWorker*>(worker), nullptr);
        EXPECT_TRUE(worker->GetWidget()->IsPersistent());
    }
}

TEST_F(PersonsPoolTest, NoMaxWorkersMeansNoWorkers) {
    pool.Create();
    EXPECT_NE(pool.GetMorvane(), nullptr);
    EXPECT_TRUE(pool.GetWorkers().empty());
}

// Mended: the home, from and to points are dropped too, since they point into the last field.
TEST_F(PersonsPoolTest, ResetForLevelDetachesAndLeavesOnlyTheFirstWorkerInPlay) {
    m_app.GetConfigStore().SetInt("max_workers", 3);
    pool.Create();
    SGamePoint* point = field.AddPoint(Vector(5, 5, 0));
    std::vector<CPerson*> persons{dynamic_cast<CPerson*>(pool.GetMorvane())};
    for (IFieldPerson* worker : pool.GetWorkers()) persons.push_back(dynamic_cast<CPerson*>(worker));
    for (CPerson* person : persons) {
        ASSERT_NE(person, nullptr);
        layer->AddChild(person);
        person->SetJob(4);
        person->SetHomePoint(point);
        person->SetFromPoint(point);
        person->SetToPoint(point);
    }
    // One order is given to both the hero and the first worker, so its use count shows whether
    // each has let go: only this local pointer may remain after the reset.
    auto order = std::make_shared<SGameAction>();
    dynamic_cast<CWorker*>(pool.GetWorkers()[0])->SetAction(order, false);
    dynamic_cast<CMorvane*>(pool.GetMorvane())->SetAction(order);

    pool.ResetForLevel();

    EXPECT_TRUE(layer->GetChildren().empty());
    for (CPerson* person : persons) {
        EXPECT_EQ(person->GetParent(), nullptr);
        EXPECT_EQ(person->GetHomePoint(), nullptr);
        EXPECT_EQ(person->GetFromPoint(), nullptr);
        EXPECT_EQ(person->GetToPoint(), nullptr);
        EXPECT_EQ(person->GetAction(), nullptr);
    }
    EXPECT_EQ(order.use_count(), 1);
    // The reset leaves the hero's job at the 4 set above, while the workers get new values.
    EXPECT_EQ(pool.GetMorvane()->GetJob(), 4);
    // The first worker is at home and ready.
    EXPECT_EQ(pool.GetWorkers()[0]->GetJob(), 1);
    EXPECT_EQ(pool.GetWorkers()[1]->GetJob(), 0);
    EXPECT_EQ(pool.GetWorkers()[2]->GetJob(), 0);
}

// The program's pool, given up in a level's layer: its persons leave the layer and are freed,
// and the next use fills a new pool.
TEST_F(PersonsPoolTest, TheReleasedProgramPoolFreesItsPersonsAndIsMadeAnew) {
    m_app.GetConfigStore().SetInt("max_workers", 2);
    // A shared pool left from earlier use would keep its old workers, so it is dropped before the
    // count of 2 can take effect.
    CPersonsPool::ReleaseShared();
    CPersonsPool* shared = CPersonsPool::GetInstance();
    ASSERT_EQ(shared->GetWorkers().size(), 2u);
    std::vector<QVX::stratum::ui::CBaseWidget*> widgets{shared->GetMorvane()->GetWidget()};
    for (IFieldPerson* worker : shared->GetWorkers()) widgets.push_back(worker->GetWidget());
    for (QVX::stratum::ui::CBaseWidget* widget : widgets) layer->AddChild(widget);

    CPersonsPool::ReleaseShared();
    // Released widgets are freed by the flush, so the liveness checks below have to come after it.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_TRUE(layer->GetChildren().empty());
    for (QVX::stratum::ui::CBaseWidget* widget : widgets)
        EXPECT_FALSE(widget_test::CWidgetRegistry::GetInstance().IsLive(widget));

    // A count other than the first shows that the setting is read again for the new pool.
    m_app.GetConfigStore().SetInt("max_workers", 1);
    CPersonsPool* fresh = CPersonsPool::GetInstance();
    ASSERT_NE(fresh->GetMorvane(), nullptr);
    EXPECT_TRUE(widget_test::CWidgetRegistry::GetInstance().IsLive(fresh->GetMorvane()->GetWidget()));
    EXPECT_EQ(fresh->GetWorkers().size(), 1u);
    // The shared pool outlives a test, so it is released here and the next user starts without
    // these persons.
    CPersonsPool::ReleaseShared();
}

}  // namespace
