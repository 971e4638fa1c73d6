#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "persons/Worker.h"

using namespace field_test;
using QVX::Vector;

namespace {

// Two roads from 0 to 2: the short one over 1, the long one over 3 and 4.
//
//   0 --- 1 --- 2
//   |           |
//   3 --------- 4
class FieldPathTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        const Vector at[] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 100, 0}, {200, 100, 0}};
        for (const Vector& v : at) field.AddPoint(v);
        Both(0, 1);
        Both(1, 2);
        Both(0, 3);
        Both(3, 4);
        Both(4, 2);
        onShortRoad = MakeObject(field.GetPoints()[1]);
        field.AddObject(onShortRoad);
    }
    void Both(int a, int b) {
        field.AddLink(a, b);
        field.AddLink(b, a);
    }
    CWorker* WorkerAt(int point, int job = 1, bool free = true) {
        CWorker* worker = MakeWidget<CWorker>();
        worker->SetCurrentPointId(point);
        worker->SetJob(job);
        worker->SetFree(free);
        return worker;
    }
    TestObject* onShortRoad = nullptr;
    using Route = std::vector<int32_t>;
};

TEST_F(FieldPathTest, AvailabilityIsReadBeforeEverySearch) {
    EXPECT_EQ(field.FindPath(0, 2), (Route{0, 1, 2}));
    EXPECT_FLOAT_EQ(field.GetLastRouteLength(), 200.0f);
    onShortRoad->available = true;
    EXPECT_EQ(field.FindPath(0, 2), (Route{0, 3, 4, 2}));
    EXPECT_FLOAT_EQ(field.GetLastRouteLength(), 400.0f);
    EXPECT_EQ(field.GetLastBlocker(), nullptr);
    onShortRoad->available = false;
    EXPECT_EQ(field.FindPath(0, 2), (Route{0, 1, 2}));
}

TEST_F(FieldPathTest, OnlyBlockedRoutesNameTheirBlockerObject) {
    TestObject* onLongRoad = MakeObject(field.GetPoints()[3]);
    field.AddObject(onLongRoad);
    onShortRoad->available = true;
    onLongRoad->available = true;
    EXPECT_TRUE(field.FindPath(0, 2).empty());
    EXPECT_EQ(field.GetLastBlocker(), onShortRoad);
    EXPECT_EQ(field.GetLastBlockedRoute(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(field.GetBlockedRouteBound(), 2);
}

TEST_F(FieldPathTest, ChangesToTheRoadAfterASearchAreSeen) {
    onShortRoad->available = true;
    EXPECT_EQ(field.FindPath(0, 4), (Route{0, 3, 4}));
    // A shortcut, and an object that the loader puts on a point only after adding it.
    field.AddLink(0, 4);
    EXPECT_EQ(field.FindPath(0, 4), (Route{0, 4}));
    TestObject* late = MakeObject(nullptr);
    late->available = true;
    field.AddObject(late);
    EXPECT_EQ(field.FindPath(1, 3), (Route{1, 0, 3}));
    late->SetPoint(field.GetPoints()[0]);
    EXPECT_EQ(field.FindPath(1, 3), (Route{1, 2, 4, 3}));
}

// Mended: scripts pass point ids, and one outside the list gives an empty route and a message.
TEST_F(FieldPathTest, IdsOutsideThePointListGiveAnEmptyRoute) {
    for (auto [start, goal] : {std::pair{-1, 2}, std::pair{0, 5}, std::pair{7, 9}}) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(field.FindPath(start, goal).empty());
        EXPECT_NE(testing::internal::GetCapturedStdout().find("no route"), std::string::npos);
    }
    EXPECT_EQ(field.FindPath(0, 2), (Route{0, 1, 2}));
}

struct CheatCase {
    const char* name;
    bool cheats;
    bool keyHeld;
    bool blocked;
};
std::ostream& operator<<(std::ostream& out, const CheatCase& c) { return out << c.name; }

class FieldCheatTest : public FieldPathTest, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(FieldCheatTest, BlockersIgnoredOnlyWithCheatsAndSHeld) {
    const CheatCase& c = GetParam();
    m_app.GetConfigStore().SetBool("cheats", c.cheats);
    m_app.GetInput().SetKeyDown(CField::kIgnoreBlockersKey, c.keyHeld);
    onShortRoad->available = true;
    EXPECT_EQ(field.FindPath(0, 2), c.blocked ? (Route{0, 3, 4, 2}) : (Route{0, 1, 2}));
    // From 2 the worker's way to 0 is 200 over 1, else 300; from 4 it is 200. Ties go to the first.
    CWorker* overShortRoad = WorkerAt(2);
    CWorker* onLongRoad = WorkerAt(4);
    field.SetWorkers({overShortRoad, onLongRoad});
    TestObject* target = MakeObject(field.GetPoints()[0]);
    EXPECT_EQ(field.FindNearestFreeWorker(target), c.blocked ? onLongRoad : overShortRoad);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldCheatTest,
                         ::testing::Values(CheatCase{"CheatsAndS", true, true, false},
                                           CheatCase{"CheatsOnly", true, false, true},
                                           CheatCase{"SOnly", false, true, true},
                                           CheatCase{"Neither", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: a worker without a free route to the object is passed over, not compared by the
// length the search before left behind.
TEST_F(FieldPathTest, NearestFreeWorkerPassesOverAWorkerWithoutAFreeRoute) {
    // Point 5 reaches the road only through 1.
    field.AddPoint(Vector(100, -50, 0));
    Both(5, 1);
    onShortRoad->available = true;
    CWorker* cutOff = WorkerAt(5);
    CWorker* far = WorkerAt(4);
    field.SetWorkers({cutOff, far});
    TestObject* target = MakeObject(field.GetPoints()[0]);
    // A short route found last, so a stale length would favour the worker cut off.
    EXPECT_EQ(field.FindPath(0, 3), (Route{0, 3}));
    EXPECT_EQ(field.FindNearestFreeWorker(target), far);
    field.SetWorkers({cutOff});
    EXPECT_EQ(field.FindNearestFreeWorker(target), nullptr);
}

TEST_F(FieldPathTest, NearestFreeWorkerSkipsWorkersOutOfPlayOrBusy) {
    CWorker* outOfPlay = WorkerAt(2, 0);
    CWorker* busy = WorkerAt(2, 3, false);
    CWorker* onPoint = WorkerAt(4);
    CWorker* near = WorkerAt(3);
    field.SetWorkers({outOfPlay, busy, near, onPoint});
    TestObject* target = MakeObject(field.GetPoints()[4]);
    EXPECT_EQ(field.FindNearestFreeWorker(target), onPoint);
    // No object: the first free worker.
    EXPECT_EQ(field.FindNearestFreeWorker(nullptr), near);
    testing::internal::CaptureStdout();
    EXPECT_EQ(field.FindNearestFreeWorker(MakeObject(nullptr)), nullptr);
    testing::internal::GetCapturedStdout();
}

}  // namespace
