// The guard tower's own guard: made when the tower joins the field, sent to a building, taking a
// level from it, and stopped by the companion's work on its post.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "BuildingTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/DamagedBuildings.h"
#include "gameplay/GameActionManager.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/BaseBuilding.h"
#include "objects/GuardPathObject.h"
#include "objects/GuardTowerBuilding.h"
#include "objects/ObjectTypes.h"
#include "persons/Guard.h"

using namespace object_test;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

using TargetBuilding = LevelledBuilding;

// The guard is fetched once in SetUp and stays null if the tower made none, so the tests that use
// it assert it first. The tower stands on point 0 and the level 2 factory on point 4, which leaves
// the guard a stretch of road to walk.
class GuardTowerGuardTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // The list is static and outlives a test, so it is cleared both before and after: an entry
        // left over would make a building count as already attacked.
        CDamagedBuildings::Clear();
        MakeScene(6);
        scene->SetWaitingForStart(false);
        CField& road = LinkRoad(6);
        testing::internal::CaptureStdout();
        // Loaded as on a link: the loader gives it its road point only after loading.
        tower = Make<CGuardTowerBuilding>();
        tower->LoadVisuals(pugi::xml_node());
        EXPECT_EQ(tower->GetGuard(), nullptr) << "not while loading";
        tower->SetPoint(PointAt(0));
        layer->AddChild(tower);
        target = Make<TargetBuilding>();
        target->SetResourceId("guard_test_factory");
        target->Set(CBaseBuilding::Kind_Factory, 2);
        target->SetPoint(PointAt(4));
        target->SetPosition(PointAt(4)->position);
        // Both levels get 2 s, because the attack starts at level 2 and ends at level 1. The
        // template's key is the resource id with the level appended.
        Template("guard_test_factory_2").takeTime = 2.0f;
        Template("guard_test_factory_1").takeTime = 2.0f;
        target->UpdateRequirements();
        layer->AddChild(target);
        // Being a child of the layer is not enough: the tower searches the field's own objects for
        // a target.
        road.AddObject(target);
        testing::internal::GetCapturedStdout();
        guard = dynamic_cast<CGuard*>(tower->GetGuard());
    }
    void TearDown() override {
        CDamagedBuildings::Clear();
        BuildingTest::TearDown();
    }
    // Plays whole frames, given in seconds and passed to Turn in milliseconds. The 1e-4 margin
    // keeps rounding in the sum from adding a frame: 0.4 s at 0.05 s makes 8 turns.
    void Frames(float seconds, float step = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) Turn(double(step) * 1000.0);
    }
    // Fills the send timer and lets one frame send the guard.
    void Send() {
        // The timer is put straight at the interval, so the next turn finds it due without the
        // whole wait being played.
        tower->SetSendTimer(tower->GetSendInterval());
        Turn(16.0);
    }

    CGuardTowerBuilding* tower = nullptr;
    TargetBuilding* target = nullptr;
    CGuard* guard = nullptr;
};

// Mended: the guard is placed when the tower joins the field, once it has its point.
TEST_F(GuardTowerGuardTest, TheTowersGuardIsAHiddenTowerGuardAtTheTowerOnceItJoinsTheField) {
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->IsTowerGuard());
    EXPECT_FALSE(guard->IsVisible());
    EXPECT_EQ(guard->GetParent(), layer);
    EXPECT_EQ(guard->GetCurrentPointId(), 0);
    EXPECT_EQ(guard->GetHomePoint(), PointAt(0));
    EXPECT_FLOAT_EQ(guard->GetSpeed(), CGuard::kTowerSpeed);
    auto* post = dynamic_cast<CBaseWidget*>(guard->GetPost());
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->IsCatchTouch());
    EXPECT_EQ(post->GetLayer(), 0);
    // Joining again makes no second guard.
    layer->RemoveChild(tower);
    layer->AddChild(tower);
    EXPECT_EQ(tower->GetGuard(), guard);
}

TEST_F(GuardTowerGuardTest, AttackTakesALevelAndClearsTheFlagAndTheList) {
    ASSERT_NE(guard, nullptr);
    Send();
    EXPECT_TRUE(guard->IsVisible());
    EXPECT_EQ(guard->GetAttackMode(), 1);
    EXPECT_EQ(guard->GetPathObject(), target);
    EXPECT_TRUE(CDamagedBuildings::IsListed(target));
    EXPECT_TRUE(dynamic_cast<CBaseWidget*>(guard->GetPost())->IsCatchTouch()) << "clickable once it sets off";

    // Out on the road, the guard's time does not count.
    Frames(0.4f);
    // Sending puts the timer back to zero, and it stays there while the guard is away.
    EXPECT_EQ(tower->GetSendTimer(), 0.0f);
    Frames(0.6f);
    ASSERT_TRUE(guard->IsBusy()) << "arrived and working the building";
    EXPECT_TRUE(target->IsDamaged());
    EXPECT_EQ(tower->GetSendTimer(), 0.0f);

    // 2.5 s outlasts the 2 s of work, so the level has dropped from 2 to 1 and the guard has had
    // time to go back.
    Frames(2.5f);
    EXPECT_EQ(target->GetLevel(), 1);
    EXPECT_FALSE(target->IsDamaged());
    EXPECT_FALSE(CDamagedBuildings::IsListed(target));
    EXPECT_FALSE(guard->IsBusy());
    EXPECT_EQ(guard->GetAttackMode(), 0);
    // The top byte of the packed colour is its alpha, so a guard that is still flagged visible but
    // fully faded out also counts as gone.
    EXPECT_TRUE(!guard->IsVisible() || guard->GetColor().GetPackedColor() >> 24 == 0) << "home again";
    Frames(0.5f);
    EXPECT_GT(tower->GetSendTimer(), 0.0f) << "home, the timer runs again";
}

TEST_F(GuardTowerGuardTest, TheCompanionsWorkOnThePostKeepsTheBuildingsLevel) {
    ASSERT_NE(guard, nullptr);
    Send();
    Frames(1.0f);
    ASSERT_TRUE(guard->IsBusy());
    auto* post = dynamic_cast<CGuardPathObject*>(guard->GetPost());
    ASSERT_NE(post, nullptr);
    // The post's time is set before UpdateRequirements is called on it, as SetUp does for the
    // factory.
    Template(CGuardPathObject::kResource).takeTime = 1.0f;
    post->UpdateRequirements();
    guard->FaceAttacker(nullptr);
    EXPECT_FALSE(CDamagedBuildings::IsListed(target));
    // The guard and the building are checked with no frame in between, so starting the work on the
    // post must itself stop the attack.
    post->StartWork(nullptr);
    EXPECT_FALSE(guard->IsBusy());
    EXPECT_FALSE(target->IsDamaged());
    EXPECT_FALSE(target->IsWorking());
    // 3 s is longer than both the post's 1 s and the 2 s the attack would have needed, so a level
    // still at 2 shows that the attack did not go on.
    Frames(3.0f);
    EXPECT_EQ(target->GetLevel(), 2);
    EXPECT_TRUE(post->IsTaked());
}

}  // namespace
