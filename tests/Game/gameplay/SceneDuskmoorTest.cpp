#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/Worker.h"

using namespace field_test;
using QVX::Vector;

namespace {

TEST_F(FieldTest, SceneIsCurrentFromInitUntilDestroyed) {
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), scene);
    scene->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
}

TEST_F(FieldTest, PersonsPlaceAndRouteThemselvesOnTheCurrentScenesField) {
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    CField& road = scene->GetField();
    road.AddPoint(Vector(0, 0, 0));
    road.AddPoint(Vector(10, 0, 0));
    road.AddPoint(Vector(10, 30, 0));
    road.AddLink(0, 1);
    road.AddLink(1, 2);
    CWorker* worker = MakeWidget<CWorker>();
    worker->PlaceAtPoint(2);
    EXPECT_EQ(worker->GetCurrentPointId(), 2);
    EXPECT_EQ(worker->GetPosition().y, 30.0f);
    worker->PlaceAtPoint(0);
    worker->GoToPoint(2);
    EXPECT_EQ(worker->GetPath(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
