// The funicular: blocking while broken, the master's order, the repair's look, and its rides:
// who is carried, the wagons' spacing and depth, their making, and what a ride cannot do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ObjectTestSupport.h"
#include "OutputLines.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/FunicularBuilding.h"
#include "objects/ObjectTypes.h"
#include "persons/Person.h"
#include "ui/ImageWidget.h"

using namespace object_test;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CImageWidget;

namespace {

// Length of one test frame in seconds. Times seen by the tests are exact only to this step.
constexpr float kStep = 0.05f;

// A road 0 - 1 - 2 - 3 along y = 0, ten apart, with the funicular standing on point 1 and the
// scene's person layer being the field test's layer.
class FunicularTest : public ObjectTest {
protected:
    // Services are filled in before the object types are registered and the scene is made, and the
    // types must be known before LoadFunicular can create one by name.
    void SetUp() override {
        ObjectTest::SetUp();
        cache = std::make_unique<QVX::CResourceManager>(files, &textures);
        services.cache = cache.get();
        services.files = &files;
        services.textures = &textures;
        RegisterObjectTypes();
        // The action manager is a singleton, so orders from an earlier test would otherwise still
        // be in its queue.
        CGameActionManager::GetInstance()->Reset();
        MakeScene(4);
        CField& road = scene->GetField();
        // A link goes one way, so each pair is added twice; some riders walk back from 1 to 0.
        for (int i = 0; i < 3; ++i) {
            road.AddLink(i, i + 1);
            road.AddLink(i + 1, i);
        }
        // The road's layer is the one the tests update, so the wagons appear where WagonsOnLayer
        // counts them.
        road.SetFieldLayer(layer);
        road.SetMasterPoint(PointAt(0));
        road.SetMaster(Make<IdlePerson>());
        // Fresh records: the rides do not depend on the sample game's costs.
        Template("building_funicular_0");
        Template("building_funicular_1");
    }
    void TearDown() override {
        CGameActionManager::GetInstance()->Reset();
        ObjectTest::TearDown();
        // Comes after the base teardown, because resources still used by the test's objects would
        // not count as unused.
        cache->ReleaseUnused();
    }
    // Google Test's ASSERT macros need a void function, so a failure here is recorded with EXPECT
    // and null is returned; each caller asserts on the result.
    CFunicularBuilding* LoadFunicular(int level) {
        // The cast gives null both when the factory makes nothing and when it makes another type.
        auto* funicular =
            dynamic_cast<CFunicularBuilding*>(CPathObjectFactory::GetInstance().CreateByName("building_funicular"));
        EXPECT_NE(funicular, nullptr);
        if (!funicular) return nullptr;
        made.push_back(funicular);
        LoadElement(funicular, "<object type=\"building_funicular\" point=\"1\" level=\"" + std::to_string(level) + "\"/>");
        // Being in the field lets the building block the road; being on the layer lets Frame
        // update it.
        scene->GetField().AddObject(funicular);
        layer->AddChild(funicular);
        return funicular;
    }
    // A person standing on the first point of its route, at 10 units a second.
    CPerson* Rider(const std::vector<int32_t>& route) {
        // The route must not be empty. Points are ten apart, so at this speed each link takes one
        // second.
        CPerson* person = CPerson::Create();
        made.push_back(person);
        person->SetSpeed(10.0f);
        layer->AddChild(person);
        person->PlaceAtPoint(route.front());
        person->SetPath(route);
        return person;
    }
    void Frames(float seconds) {
        // The small margin absorbs the rounding of summed floats: 0.5 s gives ten frames, never an
        // eleventh.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) Frame(layer, kStep);
    }
    // Wagon images standing on the person layer.
    int WagonsOnLayer() const {
        // Wagons are recognised by their texture, because riders and the funicular itself share
        // the layer.
        int count = 0;
        for (CBaseWidget* child : layer->GetChildren()) {
            auto* image = dynamic_cast<CImageWidget*>(child);
            if (image && image->GetTexturePath() == CFunicularBuilding::kWagonImage) ++count;
        }
        return count;
    }
    static int BusyWagons(const CFunicularBuilding& funicular) {
        const auto& wagons = funicular.GetWagons();
        return int(std::count_if(wagons.begin(), wagons.end(), [](const auto& w) { return !w.free; }));
    }
    // Returns the first wagon in use, or null. The pointer leads into the funicular's own list, so
    // it can be held across frames to follow one ride.
    static const CFunicularBuilding::SFunicularWagon* BusyWagon(const CFunicularBuilding& funicular) {
        for (const auto& wagon : funicular.GetWagons())
            if (!wagon.free) return &wagon;
        return nullptr;
    }
    // The search must run first, since GetLastBlocker speaks of the latest one. A route counts as
    // free when a path exists and nothing stood in its way.
    bool RouteFree() {
        CField& road = scene->GetField();
        return !road.FindPath(0, 3).empty() && !road.GetLastBlocker();
    }
    // Looks through everything played since the list was last cleared, so tests clear it just
    // before the action they check.
    bool Played(const std::string& name) const {
        return std::find(sounds.played.begin(), sounds.played.end(), name) != sounds.played.end();
    }

    // The sample game's files with the generated looks.
    QVX::CFileSystem files{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    // Declared after the file system and the textures it was built on, so it is destroyed before
    // them.
    std::unique_ptr<QVX::CResourceManager> cache;
};

TEST_F(FunicularTest, BrokenItBlocksItsPointAndCallsTheMasterMendedItDoesNeither) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    EXPECT_EQ(funicular->GetBuildingKind(), CBaseBuilding::Kind_Funicular);
    EXPECT_EQ(funicular->GetMaxLevel(), 1);
    EXPECT_FALSE(RouteFree());
    EXPECT_EQ(scene->GetField().GetLastBlocker(), static_cast<IFieldObject*>(funicular));

    funicular->OnClick();
    const auto& queue = CGameActionManager::GetInstance()->GetQueue();
    // Stops the test before front() is called on an empty queue.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front()->target, static_cast<IFieldObject*>(funicular));
    EXPECT_EQ(queue.front()->kind, 21);
    EXPECT_EQ(queue.front()->performer, 3);
    // Empties the queue, so that an order found after the second click could only come from that
    // click.
    CGameActionManager::GetInstance()->Reset();

    funicular->SetLevel(1, false);
    EXPECT_TRUE(RouteFree());
    funicular->OnClick();
    EXPECT_TRUE(CGameActionManager::GetInstance()->GetQueue().empty());
}

TEST_F(FunicularTest, RepairFadesTheMendedPictureInWithItsSoundsAndEditorKeyFlipsTheLevel) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    EXPECT_EQ(funicular->GetMainImage()->GetTexturePath(), CFunicularBuilding::LevelImagePath(0));
    EXPECT_FALSE(funicular->GetSecondImage()->IsVisible());
    sounds.played.clear();
    funicular->SetLevel(1, false);
    EXPECT_TRUE(Played("game_build_complete"));
    EXPECT_TRUE(Played("level_35_funicular_repair"));
    // During the fade the second image carries the new picture. When it ends the main image has
    // taken the picture over and the second is hidden again.
    EXPECT_TRUE(funicular->GetSecondImage()->IsVisible());
    EXPECT_EQ(funicular->GetSecondImage()->GetTexturePath(), "images/elements/common/funicular/level_1.png");
    Frames(1.5f);
    EXPECT_EQ(funicular->GetMainImage()->GetTexturePath(), "images/elements/common/funicular/level_1.png");
    EXPECT_EQ(funicular->GetMainImage()->GetColor().GetA(), 255);
    EXPECT_FALSE(funicular->GetSecondImage()->IsVisible());
    EXPECT_TRUE(funicular->GetOverlay()->IsVisible());

    // No frame runs between the toggle and the checks, so the picture must change at once, without
    // a fade.
    funicular->ToggleLevel();
    EXPECT_EQ(funicular->GetLevel(), 0);
    EXPECT_EQ(funicular->GetMainImage()->GetTexturePath(), "images/elements/common/funicular/level_0.png");
    funicular->ToggleLevel();
    EXPECT_EQ(funicular->GetLevel(), 1);
}

// Follows one ride by the clock: the wagon sets off at 0.45 s, arrives at 2.45 s, and the rider
// then walks the last link to point 3.
TEST_F(FunicularTest, RideHoldsThePersonAndPutsItOnTheFarPointToWalkOn) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    CPerson* person = Rider({1, 2, 3});
    sounds.played.clear();
    // 100 units: two seconds on the way.
    ASSERT_TRUE(funicular->CarryPerson(Vector(100, 100, 0), Vector(100, 200, 0), 2, person));
    EXPECT_TRUE(person->IsHeld());
    EXPECT_TRUE(Played("level_35_funicular"));
    EXPECT_FLOAT_EQ(funicular->GetDepartureWait(), CFunicularBuilding::kDepartureGap);
    const auto* wagon = BusyWagon(*funicular);
    ASSERT_NE(wagon, nullptr);
    EXPECT_EQ(wagon->image->GetPosition().y, 100.0f);

    // At 2.0 s the wagon has been moving for 1.55 of its 2 s, which at an even pace is y = 177.5.
    // The hidden rider is still at x = 10, where it boarded.
    Frames(2.0f);
    EXPECT_TRUE(person->IsHeld());
    EXPECT_EQ(person->GetPosition().x, 10.0f);
    EXPECT_EQ(person->GetColor().GetA(), 0);
    EXPECT_GT(wagon->image->GetPosition().y, 150.0f);
    EXPECT_LT(wagon->image->GetPosition().y, 200.0f);

    // At 2.8 s the rider has been off for about 0.35 s, so it is already past x = 20, while the
    // wagon stays at the end of its way.
    Frames(0.8f);
    EXPECT_FALSE(person->IsHeld());
    EXPECT_EQ(person->GetCurrentPointId(), 2);
    EXPECT_GT(person->GetPosition().x, 20.0f);
    EXPECT_EQ(person->GetLayer(), 0);
    EXPECT_EQ(wagon->image->GetPosition().y, 200.0f);
    // By 3.5 s the wagon is free for another ride and the rider has faded back in; 254 allows for
    // rounding.
    Frames(0.7f);
    EXPECT_EQ(BusyWagons(*funicular), 0);
    EXPECT_GE(person->GetColor().GetA(), 254);
    Frames(1.0f);
    EXPECT_EQ(person->GetState(), CPerson::State_Idle);
    EXPECT_EQ(person->GetCurrentPointId(), 3);
}

// Three refusals: a route without point 2, a person with no route, and null.
TEST_F(FunicularTest, PersonWhoseRouteLacksTheFarPointIsNotCarried) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    CPerson* person = Rider({1, 0});
    IdlePerson* routeless = Make<IdlePerson>();
    sounds.played.clear();
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 50, 0), 2, person));
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 50, 0), 2, routeless));
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 50, 0), 2, nullptr));
    EXPECT_FALSE(person->IsHeld());
    EXPECT_EQ(BusyWagons(*funicular), 0);
    // A refused ride must not use up the departure gap, or the next real rider would wait for
    // nobody.
    EXPECT_EQ(funicular->GetDepartureWait(), 0.0f);
    EXPECT_FALSE(Played("level_35_funicular"));
}

TEST_F(FunicularTest, TwoRidesInOneFrameShowTheirWagonsDepartureGapApart) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    const auto& wagons = funicular->GetWagons();
    ASSERT_TRUE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, Rider({1, 2})));
    // No frame runs between the two calls, so both ask to leave at the same moment and the second
    // has to wait its turn.
    ASSERT_TRUE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, Rider({1, 2, 3})));
    // A negative value means not seen yet, so each wagon's first visible frame is noted once.
    float shown[2] = {-1.0f, -1.0f};
    for (float t = kStep; t < 3.0f; t += kStep) {
        Frame(layer, kStep);
        for (int i = 0; i < 2; ++i)
            if (shown[i] < 0.0f && wagons[size_t(i)].image->IsVisible()) shown[i] = t;
    }
    ASSERT_GT(shown[0], 0.0f);
    ASSERT_GT(shown[1], 0.0f);
    // Each time is read at the end of a frame, so the difference may be off by up to one step.
    EXPECT_NEAR(shown[1] - shown[0], CFunicularBuilding::kDepartureGap, kStep + 1e-3f);
}

// A way across the screen and the extra layers expected on each half of it. The two directions
// mirror each other.
struct DepthCase {
    const char* name;
    Vector from;
    Vector to;
    // Layers above the wagon's own depth on each half of the way.
    int firstHalf;
    int secondHalf;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

const DepthCase kDepthCases[] = {
    {"DownTheScreen", Vector(0, 100, 0), Vector(0, 200, 0), 50, 0},
    {"UpTheScreen", Vector(0, 200, 0), Vector(0, 100, 0), 0, 50},
};

class FunicularDepthCases : public FunicularTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(FunicularDepthCases, WagonIsDrawnHigherOnOneHalfOfItsWay) {
    const DepthCase& c = GetParam();
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    ASSERT_TRUE(funicular->CarryPerson(c.from, c.to, 2, Rider({1, 2})));
    const CImageWidget* image = BusyWagon(*funicular)->image;
    // Taking the whole part of y off the layer removes the depth that follows the wagon down the
    // screen, and leaves the extra layers.
    const auto above = [image] { return image->GetLayer() - int(image->GetPosition().y); };
    EXPECT_EQ(above(), c.firstHalf);
    // The way takes 2 s from 0.45 s on: its middle is at 1.45 s.
    Frames(1.0f);
    EXPECT_EQ(above(), c.firstHalf);
    // At 2.0 s the wagon is past the middle, reached at 1.45 s, so the other half's value applies.
    Frames(1.0f);
    EXPECT_EQ(above(), c.secondHalf);
}

INSTANTIATE_TEST_SUITE_P(Rides, FunicularDepthCases, ::testing::ValuesIn(kDepthCases),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

// Loaded at level 1 the funicular makes no wagons by itself; CreateWagons must be called before it
// can carry anyone.
TEST_F(FunicularTest, LoadedMendedItHasNoWagonsUntilMadeAndMeanwhileCarriesNobody) {
    CFunicularBuilding* funicular = LoadFunicular(1);
    ASSERT_NE(funicular, nullptr);
    EXPECT_FALSE(funicular->AreWagonsReady());
    EXPECT_EQ(WagonsOnLayer(), 0);

    CPerson* person = Rider({1, 2, 3});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, person));
    // The second try is refused as well but adds no message: one error line is expected for both.
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, person));
    const auto errors = ErrorLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("InitFuniculars"), std::string::npos) << errors[0];
    EXPECT_FALSE(person->IsHeld());
    // A refused person keeps its route: after half a second it should be near x = 15.
    Frames(0.5f);
    EXPECT_GT(person->GetPosition().x, 10.0f);

    funicular->CreateWagons();
    EXPECT_TRUE(funicular->AreWagonsReady());
    EXPECT_EQ(WagonsOnLayer(), CFunicularBuilding::kWagonCount);
    for (const auto& wagon : funicular->GetWagons()) {
        EXPECT_FALSE(wagon.image->IsVisible());
        EXPECT_EQ(wagon.image->GetColor().GetA(), 0);
        EXPECT_FLOAT_EQ(wagon.image->GetScale().x, 0.75f);
    }
    // A new rider is used, because the first has already walked away from point 1.
    EXPECT_TRUE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, Rider({1, 2, 3})));
}

TEST_F(FunicularTest, MakingTheWagonsAgainKeepsTheTenAndTheRunningRide) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    ASSERT_TRUE(funicular->AreWagonsReady());
    EXPECT_EQ(WagonsOnLayer(), CFunicularBuilding::kWagonCount);
    ASSERT_TRUE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, Rider({1, 2})));
    const CImageWidget* riding = BusyWagon(*funicular)->image;
    // Just after the wagon has set off at 0.45 s, so the second making falls in the middle of a
    // ride.
    Frames(0.5f);
    funicular->CreateWagons();
    EXPECT_EQ(WagonsOnLayer(), CFunicularBuilding::kWagonCount);
    ASSERT_EQ(BusyWagons(*funicular), 1);
    // The same image must still be in use. A rebuilt wagon would keep the count right but lose the
    // ride.
    EXPECT_EQ(BusyWagon(*funicular)->image, riding);
    Frames(3.5f);
    EXPECT_EQ(BusyWagons(*funicular), 0);
}

TEST_F(FunicularTest, WithEveryWagonOnItsWayTheNextPersonWalksOn) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    // No frame passes while the wagons are filled, so none is freed before the late rider asks.
    for (int i = 0; i < CFunicularBuilding::kWagonCount; ++i)
        ASSERT_TRUE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, Rider({1, 2}))) << i;
    CPerson* late = Rider({1, 2, 3});
    EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), 2, late));
    EXPECT_FALSE(late->IsHeld());
    Frames(0.5f);
    EXPECT_GT(late->GetPosition().x, 10.0f);
    // Half a second is less than the 2 s way, so no ride can have ended yet.
    EXPECT_EQ(BusyWagons(*funicular), CFunicularBuilding::kWagonCount);
}

TEST_F(FunicularTest, LandingPointOutsideTheRoadIsReportedAndTheRideRefused) {
    CFunicularBuilding* funicular = LoadFunicular(0);
    ASSERT_NE(funicular, nullptr);
    testing::internal::CaptureStdout();
    // The route contains both bad points, so the refusal comes from the road check and not from a
    // route that lacks the target. Messages from setting such a route are captured and dropped.
    CPerson* person = Rider({1, 99, -1});
    testing::internal::GetCapturedStdout();
    // One number lies past the last of the four points and one below zero; each refusal must name
    // its point in a single error.
    for (int target : {99, -1}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(funicular->CarryPerson(Vector(0, 0, 0), Vector(0, 100, 0), target, person)) << target;
        const auto errors = ErrorLines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(errors.size(), 1u) << target;
        EXPECT_NE(errors[0].find("no road point " + std::to_string(target)), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(person->IsHeld());
    EXPECT_EQ(BusyWagons(*funicular), 0);
}

TEST_F(FunicularTest, FrameTraceIsWrittenOnlyWithCheats) {
    CFunicularBuilding* funicular = LoadFunicular(1);
    ASSERT_NE(funicular, nullptr);
    // The switch is set outright both times, so the result does not depend on its default.
    m_app.GetConfigStore().SetBool("cheats", false);
    testing::internal::CaptureStdout();
    Frame(layer, kStep);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("update funicular"), std::string::npos) << out;

    m_app.GetConfigStore().SetBool("cheats", true);
    testing::internal::CaptureStdout();
    Frame(layer, kStep);
    out = testing::internal::GetCapturedStdout();
    const size_t before = out.find("Before update funicular");
    ASSERT_NE(before, std::string::npos) << out;
    // The search starts at the first message, so the second must also come after it.
    EXPECT_NE(out.find("After update funicular", before), std::string::npos) << out;
}

}  // namespace
