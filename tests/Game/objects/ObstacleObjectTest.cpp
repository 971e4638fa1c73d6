// The obstacles: their orders, strokes, descriptions, blocking, depth and the looks their work
// leaves, over every type key; then the bridges' types, the acid, the bursts, the booster's
// re-bind and the search place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BoosterTestSupport.h"
#include "MemoryFileSystem.h"
#include "ObjectTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/QuestMark.h"
#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/AcidLuxObject.h"
#include "objects/AcidObject.h"
#include "objects/BoulderGoldObject.h"
#include "objects/BoulderObject.h"
#include "objects/BreakdownObject.h"
#include "objects/BridgeObject.h"
#include "objects/ClipObstacleObject.h"
#include "objects/CobbleObject.h"
#include "objects/DeadTreeObject.h"
#include "objects/FoottrapObject.h"
#include "objects/GarlicObject.h"
#include "objects/GrassObject.h"
#include "objects/MirrorObject.h"
#include "objects/ObjectTypes.h"
#include "objects/PitObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/PrickleObject.h"
#include "objects/QuicksandObject.h"
#include "objects/RockObject.h"
#include "objects/SearchPlaceObject.h"
#include "objects/SnagObject.h"
#include "objects/StruchokObject.h"
#include "objects/SwampObject.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"

using namespace object_test;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CClipWidget;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;

namespace {

// The fixture's file system and the sample-data checks both read from this root, so a look that
// loads in one is sought under the same folder in the other.
const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";

// The game's resources and the generated looks through a real cache; the configuration as the
// sample game has it. Scenes get a road 0 - 1 - 2 - 3 with every performer starting on point 0.
class ObstacleTest : public ObjectTest {
protected:
    // The base is set up first, since everything below builds on it. The object types must be
    // registered before LoadObstacle asks the factory for a key. The count of 3 is what the bridge
    // tests wrap around (stepping back from 0 gives 2), and version 4 puts the search place in its
    // quest mark mode. The reset empties the order queue, which the click test expects to hold
    // exactly one entry afterwards.
    void SetUp() override {
        ObjectTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterObjectTypes();
        UseFiles(&files);
        m_app.GetConfigStore().SetInt(CBridgeObject::kCountKey, 3);
        m_app.GetConfigStore().SetInt("morvane_version", 4);
        CGameActionManager::GetInstance()->Reset();
    }
    void TearDown() override {
        // The orders name this test's objects.
        CGameActionManager::GetInstance()->Reset();
        ObjectTest::TearDown();
        // Asked for only after the base tear-down, so that whatever is let go there can already
        // count as unused.
        cache->ReleaseUnused();
    }
    // Points the cache and all three services at one file system together, so none of them reads
    // from an older one. Assigning the new cache destroys the previous one, so switch files before
    // any object is loaded, as BrokenFilesTest does in its SetUp. The file system is borrowed, not
    // owned, while the textures stay the same across switches.
    void UseFiles(QVX::IFileSystem* fs) {
        cache = std::make_unique<QVX::CResourceManager>(*fs, &textures);
        services.cache = cache.get();
        services.files = fs;
        services.textures = &textures;
    }
    // Builds the scene that counts as being in a level; a test that skips this call gets its
    // objects in the editor state instead. The points form a single line, so there is no way
    // round: an obstacle on point 1, the default of LoadObstacle, cuts point 0 off from point 3.
    CSceneDuskmoor* MakeRoad() {
        MakeScene(4);
        CField& road = scene->GetField();
        // Each link is added in both directions, which gives six links for the four points.
        for (int i = 0; i < 3; ++i) {
            road.AddLink(i, i + 1);
            road.AddLink(i + 1, i);
        }
        // The house and both heroes share the start point, so the side a performer comes from is
        // the same whoever is ordered.
        road.SetHousePoint(PointAt(0));
        road.SetMorvanePoint(PointAt(0));
        road.SetMasterPoint(PointAt(0));
        IdlePerson* worker = Make<IdlePerson>();
        road.SetWorkers({worker});
        road.SetMorvane(Make<IdlePerson>());
        road.SetMaster(Make<IdlePerson>());
        return scene;
    }
    // The obstacle of the key from a level node with the attributes, on the point when a scene has one.
    CObstacleObject* LoadObstacle(const std::string& key, const std::string& attributes = "",
                                  const std::string& skin = "day", int point = 1) {
        // The cast gives null both for a key the factory does not know and for a type that is no
        // obstacle. That is reported as a failure with the key, and null is returned so the caller
        // can stop with its own assertion.
        auto* object = dynamic_cast<CObstacleObject*>(CPathObjectFactory::GetInstance().CreateByName(key));
        EXPECT_NE(object, nullptr) << key;
        if (!object) return nullptr;
        made.push_back(object);
        // The skin goes in before the node is loaded, so that the looks built while loading can be
        // those of the asked skin.
        object->SetSkin(skin);
        LoadElement(object, "<object type=\"" + key + "\" point=\"" + std::to_string(point) + "\" " + attributes + "/>");
        return object;
    }
    // Binds a record of the take time to the object's description id.
    static void BindTakeTime(CObstacleObject* object, float seconds) {
        // The record is looked up by the description id the object has now, so call this after
        // loading: a plant bridge of type 1, for example, uses a different record from one of type
        // 0. Writing the record alone is not enough; UpdateRequirements makes the object take the
        // new time over.
        Template(object->GetDescriptionId()).takeTime = seconds;
        object->UpdateRequirements();
    }
    // Frames of the field layer holding the object.
    void Frames(float seconds, float step = 0.05f) {
        // The small tolerance absorbs the rounding error of adding up the step. Frames(0.5f) is
        // meant to run ten frames of 0.05 s; if the sum came out just under 0.5 after the tenth, a
        // plain comparison would run an eleventh.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) Frame(layer, step);
    }
    // The search must run first, because the blocker read after it belongs to that search; the
    // left-to-right order of && keeps this. An empty path counts as blocked, and so does a path
    // that was found but met a blocker. Tests read GetLastBlocker themselves only after calling
    // this.
    bool RouteFree() {
        CField& road = scene->GetField();
        return !road.FindPath(0, 3).empty() && !road.GetLastBlocker();
    }

    // The file system looks in the resources and in the generated looks. Members are destroyed in
    // reverse order, so the cache below goes before the textures and the files it was built on;
    // keep it declared last.
    QVX::CFileSystem files{nullptr, kResources, MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    std::unique_ptr<QVX::CResourceManager> cache;
};

// ---- one table over every type key ----

enum class EDoneLook {
    // Faded (and for some shrunk) away.
    Gone,
    // The second look fades in; the object stays.
    SecondShown,
    // Shrunk to nothing during the work.
    Shrunk,
    // The bridge: the broken image fades out, the repaired one in.
    Swapped,
    // The grown plant bridge stays as it is.
    Stays,
};

// One row holds all that is expected of a type key, and the same row feeds the four ObstacleCases
// tests. A new obstacle therefore gets its order, stroke, description and blocking checks from a
// single added row.
struct ObstacleCase {
    const char* key;
    bool (*isClass)(const CBasePathObject*);
    int kind;
    int performer;
    // Played on a stroke; null for none.
    const char* stroke;
    // The booster that adds "_booster"; null for none.
    const char* booster;
    // The description id without a booster.
    const char* description;
    // How far below layer 0 the object lies: 100 means an expected layer of -100. Any value but 0
    // must also sort the object in front of a neighbour that was added to the layer earlier.
    int depthDrop;
    EDoneLook done;
    // Played when the work is done; null for none.
    const char* doneSound;
};

// GoogleTest finds this overload by argument type and prints the key in its messages instead of
// the raw bytes of the struct.
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.key; }

// Each instantiation is a plain function, so the table can store it as a pointer and check the
// class without knowing it. A class derived from T passes as well.
template <class T>
bool Is(const CBasePathObject* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

const char* const kStone = "game_hit_pick_stone";
const char* const kWood = "game_hit_pick_wood";
const char* const kGrass = "game_tear_grass";
const char* const kBuilt = "game_build_complete";

// Taking the boulder row as an example: a click queues an order of kind 3 for performer 0, a
// stroke plays the stone sound, the id becomes "obstacle_boulder_booster" under the medal alone,
// the layer is 0, and the object ends at alpha 0 with no closing sound expected. The two bridges
// have "_0" in their ids because a node without a bridge_type loads as type 0. Keys become test
// names, so they must be unique and made of letters, digits and underscores.
const ObstacleCase kObstacles[] = {
    {"obstacle_acid", Is<CAcidObject>, 7, 0, nullptr, nullptr, "obstacle_acid", 100, EDoneLook::Shrunk, nullptr},
    {"obstacle_acid_lux", Is<CAcidLuxObject>, 7, 0, nullptr, nullptr, "obstacle_acid_lux", 100, EDoneLook::Shrunk,
     nullptr},
    {"obstacle_boulder", Is<CBoulderObject>, 3, 0, kStone, "medal", "obstacle_boulder", 0, EDoneLook::Gone, nullptr},
    {"obstacle_boulder_gold", Is<CBoulderGoldObject>, 3, 0, kStone, nullptr, "obstacle_boulder_gold", 0,
     EDoneLook::Gone, nullptr},
    {"obstacle_breakdown", Is<CBreakdownObject>, 3, 0, kStone, nullptr, "obstacle_breakdown", 0, EDoneLook::Gone,
     nullptr},
    {"obstacle_bridge", Is<CBridgeObject>, 4, 0, "game_hit_repair", nullptr, "obstacle_bridge_0", 100,
     EDoneLook::Swapped, kBuilt},
    {"obstacle_cobble", Is<CCobbleObject>, 3, 0, kStone, "medal", "obstacle_cobble", 0, EDoneLook::Gone, nullptr},
    {"obstacle_dead_tree", Is<CDeadTreeObject>, 3, 0, kWood, "coat", "obstacle_dead_tree", 0, EDoneLook::Gone,
     nullptr},
    {"obstacle_foottrap", Is<CFoottrapObject>, 21, 3, nullptr, nullptr, "obstacle_foottrap", 100, EDoneLook::Gone,
     "game_foottrap"},
    {"obstacle_garlic", Is<CGarlicObject>, 5, 0, kGrass, nullptr, "obstacle_garlic", 0, EDoneLook::Gone, nullptr},
    {"obstacle_grass", Is<CGrassObject>, 5, 0, kGrass, nullptr, "obstacle_grass", 0, EDoneLook::Gone, nullptr},
    {"obstacle_mirror", Is<CMirrorObject>, 2, 0, kGrass, nullptr, "obstacle_mirror", 0, EDoneLook::Gone,
     "game_mirror_close"},
    {"obstacle_pit", Is<CPitObject>, 4, 0, "game_hit_pit", nullptr, "obstacle_pit", 100, EDoneLook::Gone, nullptr},
    {"obstacle_plant_bridge", Is<CPlantBridgeObject>, 10, 1, "game_hit_repair", nullptr, "obstacle_plant_bridge_0",
     100, EDoneLook::Stays, kBuilt},
    {"obstacle_prickle", Is<CPrickleObject>, 5, 0, kGrass, nullptr, "obstacle_prickle", 0, EDoneLook::Gone, nullptr},
    {"obstacle_rock", Is<CRockObject>, 3, 0, kStone, "medal", "obstacle_rock", 0, EDoneLook::Gone, nullptr},
    {"obstacle_sand", Is<CQuicksandObject>, 4, 0, "game_hit_sand", nullptr, "obstacle_sand", 100,
     EDoneLook::SecondShown, "game_sand_finish"},
    {"obstacle_search_place", Is<CSearchPlaceObject>, 14, 1, nullptr, nullptr, "obstacle_search_place", 100,
     EDoneLook::Gone, "game_2_common_search_end"},
    {"obstacle_snag", Is<CSnagObject>, 3, 0, kWood, "coat", "obstacle_snag", 0, EDoneLook::Gone, nullptr},
    {"obstacle_struchok", Is<CStruchokObject>, 10, 1, nullptr, nullptr, "obstacle_struchok", 0, EDoneLook::Gone,
     nullptr},
    {"obstacle_swamp", Is<CSwampObject>, 4, 0, "game_hit_swamp", nullptr, "obstacle_swamp", 300,
     EDoneLook::SecondShown, nullptr},
};

class ObstacleCases : public ObstacleTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleCases, ClickOrdersItsKindForItsPerformer) {
    const ObstacleCase& c = GetParam();
    MakeRoad();
    // Here the obstacle lies at the far end of the road, not in the middle as by default, so the
    // order's target is also the last point of the route.
    CObstacleObject* obstacle = LoadObstacle(c.key, "", "day", 3);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(c.isClass(obstacle));
    scene->GetField().AddObject(obstacle);
    obstacle->OnClick();
    const auto& queue = CGameActionManager::GetInstance()->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    // The cast converts to the interface type the queue stores, so the two pointers are compared
    // as the same type.
    EXPECT_EQ(queue.front()->target, static_cast<IFieldObject*>(obstacle));
    EXPECT_EQ(queue.front()->kind, c.kind);
    EXPECT_EQ(queue.front()->performer, c.performer);
}

TEST_P(ObstacleCases, StrokePlaysItsSound) {
    const ObstacleCase& c = GetParam();
    MakeRoad();
    CObstacleObject* obstacle = LoadObstacle(c.key);
    ASSERT_NE(obstacle, nullptr);
    // Whatever loading may have played is dropped, so the list below holds the sounds of the
    // stroke alone. Comparing the whole list also fails on a sound played twice.
    sounds.played.clear();
    obstacle->OnHit();
    if (c.stroke)
        EXPECT_EQ(sounds.played, std::vector<std::string>{c.stroke});
    else
        EXPECT_TRUE(sounds.played.empty());
}

TEST_P(ObstacleCases, DescriptionTakesTheSuffixOnlyUnderItsBooster) {
    // The first object is loaded before MakeRoad and so has no level to ask about boosters, while
    // the second is loaded inside one. Both must start from the plain id.
    const ObstacleCase& c = GetParam();
    // Outside a level no booster is asked.
    CObstacleObject* editorObject = LoadObstacle(c.key);
    ASSERT_NE(editorObject, nullptr);
    EXPECT_EQ(editorObject->GetDescriptionId(), c.description);

    MakeRoad();
    CObstacleObject* obstacle = LoadObstacle(c.key);
    EXPECT_EQ(obstacle->GetDescriptionId(), c.description);
    // The boosters are switched on one at a time and off again, so a suffix can come only from the
    // one under test. No row names the boots, which makes them a booster that must change nothing
    // for any key.
    for (const char* booster : {"medal", "coat", "boots"}) {
        booster_test::SetBooster(scene, booster, true);
        const bool own = c.booster && std::string(c.booster) == booster;
        EXPECT_EQ(obstacle->GetDescriptionId(), std::string(c.description) + (own ? "_booster" : "")) << booster;
        booster_test::SetBooster(scene, booster, false);
    }
}

TEST_P(ObstacleCases, BlocksTheRouteUntilWorkedAndLeavesItsLook) {
    const ObstacleCase& c = GetParam();
    MakeRoad();
    CObstacleObject* obstacle = LoadObstacle(c.key);
    ASSERT_NE(obstacle, nullptr);
    // With a take time of 1 s, the 0.5 s below stops mid-work and the further 0.6 s brings the
    // total to 1.1 s, just past the end.
    BindTakeTime(obstacle, 1.0f);
    scene->GetField().AddObject(obstacle);
    // The neighbour is added first, so by order of adding alone it would stay in front. The object
    // can become the first child only by sorting on its lower layer.
    layer->SetSortMode(1);
    layer->AddChild(widget_test::WidgetTest::Make("neighbour"));
    layer->AddChild(obstacle);
    EXPECT_EQ(obstacle->GetLayer(), -c.depthDrop);
    EXPECT_EQ(layer->GetChildren().front() == obstacle, c.depthDrop != 0);

    EXPECT_TRUE(obstacle->IsAvailable());
    EXPECT_FALSE(RouteFree());
    EXPECT_EQ(scene->GetField().GetLastBlocker(), static_cast<IFieldObject*>(obstacle));
    obstacle->Take();
    Frames(0.5f);
    // Starting the work does not open the road; it stays blocked until the take time is up.
    EXPECT_FALSE(RouteFree());
    Frames(0.6f);
    EXPECT_TRUE(obstacle->IsTaked());
    EXPECT_TRUE(RouteFree());
    if (c.doneSound) {
        // A search in the list, not a comparison with it, because other sounds are played on the
        // way, such as the growing sound of the plant bridge when its work starts.
        EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), c.doneSound), sounds.played.end());
    }

    // Leaves time for looks that outlast the work. The acid, for one, shrinks over one and a half
    // take times, 1.5 s here, and by now 4.1 s have passed since Take.
    Frames(3.0f);
    switch (c.done) {
        case EDoneLook::Gone: EXPECT_EQ(obstacle->GetColor().GetA(), 0); break;
        case EDoneLook::SecondShown:
            EXPECT_EQ(obstacle->GetColor().GetA(), 255);
            ASSERT_NE(obstacle->GetSecondLook(), nullptr);
            EXPECT_TRUE(obstacle->GetSecondLook()->IsVisible());
            EXPECT_EQ(obstacle->GetSecondLook()->GetColor().GetA(), 255);
            break;
        case EDoneLook::Shrunk:
            EXPECT_NEAR(obstacle->GetScale().x, 0.0f, 1e-4f);
            EXPECT_NEAR(obstacle->GetScale().y, 0.0f, 1e-4f);
            break;
        // The object itself stays opaque, since its alpha would reach both images; only the broken
        // look inside it goes to 0 while the repaired one is at 255.
        case EDoneLook::Swapped:
            EXPECT_EQ(obstacle->GetColor().GetA(), 255);
            EXPECT_EQ(obstacle->GetMainLook()->GetColor().GetA(), 0);
            EXPECT_TRUE(obstacle->GetSecondLook()->IsVisible());
            EXPECT_EQ(obstacle->GetSecondLook()->GetColor().GetA(), 255);
            break;
        case EDoneLook::Stays:
            EXPECT_EQ(obstacle->GetColor().GetA(), 255);
            EXPECT_TRUE(obstacle->GetMainLook()->IsVisible());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleCases, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<ObstacleCase>& info) { return std::string(info.param.key); });

// ---- clip obstacles ----

struct ClipCase {
    const char* key;
    // Whether the work start times Carry to the take time.
    bool timed;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.key; }

// The three keys marked false play Carry at its own speed whatever the take time is. Each key here
// must belong to a CClipObstacleObject, because the test casts to it without a check.
const ClipCase kClips[] = {
    {"obstacle_boulder", false}, {"obstacle_boulder_gold", false}, {"obstacle_breakdown", false},
    {"obstacle_cobble", true},   {"obstacle_dead_tree", true},     {"obstacle_grass", true},
    {"obstacle_rock", true},     {"obstacle_snag", true},
};

class ClipObstacleCases : public ObstacleTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipObstacleCases, WorkStartSwapsIdleForCarryOnceAtTheWorkSpeed) {
    const ClipCase& c = GetParam();
    MakeRoad();
    for (const char* skin : {"day", "night"}) {
        auto* obstacle = static_cast<CClipObstacleObject*>(LoadObstacle(c.key, "", skin));
        ASSERT_NE(obstacle->GetIdleClip(), nullptr);
        EXPECT_TRUE(obstacle->GetIdleClip()->IsLoaded()) << skin;
        EXPECT_TRUE(obstacle->GetCarryClip()->IsLoaded()) << skin;
        EXPECT_TRUE(obstacle->GetIdleClip()->IsVisible());
        EXPECT_FALSE(obstacle->GetCarryClip()->IsVisible());
        // The colour reaches the clips' parts through the container.
        EXPECT_TRUE(obstacle->IsCascadeColorChange());
        EXPECT_TRUE(obstacle->GetObjectContainer()->IsCascadeColorChange());
        // Opaque white, which leaves the clips untinted at the start.
        EXPECT_EQ(obstacle->GetColor().GetPackedColor(), 0xFFFFFFFFu);

        // Must come before Take, because the speed of a timed clip is worked out from the take
        // time as the work starts.
        BindTakeTime(obstacle, 4.0f);
        layer->AddChild(obstacle);
        obstacle->Take();
        CClipWidget* carry = obstacle->GetCarryClip();
        EXPECT_FALSE(obstacle->GetIdleClip()->IsVisible());
        EXPECT_TRUE(carry->IsVisible());
        EXPECT_FALSE(carry->IsStopped());
        EXPECT_EQ(carry->GetAnimationType(), QVX::stratum::ui::AnimationType_ForwardOnce);
        // The speed that makes a timed clip end together with the work: a Carry of 2 s stretched
        // over the 4 s take time runs at 0.5. The other clips keep speed 1.
        const float rate = c.timed ? carry->GetTotalTime() / 4.0f : 1.0f;
        EXPECT_FLOAT_EQ(carry->GetSpeed(), rate);
        // The frames in a level keep that rate (times the work-speed factor, 1 here): a timed
        // clip must not fall back to its own length.
        Frame(layer, 0.05f);
        EXPECT_FLOAT_EQ(carry->GetSpeed(), rate);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipObstacleCases, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.key); });

// ---- the fault the base already mends: a re-bind to a shorter record mid-work ----

TEST_F(ObstacleTest, BoosterRebindToAShorterRecordMidWorkStillCompletes) {
    // The boulder starts on its plain 5 s record, so 3 s of frames leave it unfinished. The medal
    // then changes its description id, and UpdateRequirements moves it to the 2 s record while it
    // is working.
    MakeRoad();
    CObstacleObject* boulder = LoadObstacle("obstacle_boulder");
    Template("obstacle_boulder").takeTime = 5.0f;
    Template("obstacle_boulder_booster").takeTime = 2.0f;
    boulder->UpdateRequirements();
    layer->AddChild(boulder);
    boulder->Take();
    Frames(3.0f);
    EXPECT_FALSE(boulder->IsTaked());
    // The work time (3 s) is already past the new record's 2 s.
    booster_test::SetBooster(scene, "medal", true);
    boulder->UpdateRequirements();
    // The worked time already lies beyond the new limit, so completion must follow from the time
    // being past it. Waiting for a frame that crosses the 2 s mark would leave the boulder working
    // for ever.
    Frames(0.1f);
    EXPECT_TRUE(boulder->IsTaked());
    EXPECT_FALSE(boulder->IsWorking());
}

// ---- strokes ----

TEST_F(ObstacleTest, AcidShrinksAwayOverOneAndAHalfTakeTimesAndItsHissStopsAtTheFirstStroke) {
    // With a take time of 2 s the shrinking lasts 3 s, so it goes on after the work itself is
    // done. After 1.5 s there must still be something left, and after 3.05 s in all nothing.
    MakeRoad();
    CObstacleObject* acid = LoadObstacle("obstacle_acid");
    BindTakeTime(acid, 2.0f);
    layer->AddChild(acid);
    acid->Take();
    EXPECT_EQ(sounds.played, std::vector<std::string>{CAcidObject::kSound});
    EXPECT_TRUE(sounds.stopped.empty());
    // The hiss starts with the work, and nothing stops it until this first stroke.
    acid->OnHit();
    EXPECT_EQ(sounds.stopped, std::vector<std::string>{CAcidObject::kSound});
    Frames(1.5f);
    EXPECT_GT(acid->GetScale().x, 0.05f);
    Frames(1.55f);
    EXPECT_NEAR(acid->GetScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(acid->GetScale().y, 0.0f, 1e-4f);
}

class BurstCases : public ObstacleTest, public ::testing::WithParamInterface<const char*> {};

// Ten particles divided by three in whole numbers give the 3 live ones expected at the end. The
// count is set by the test, so the result does not depend on the number in the effect file, as
// long as the pool has at least ten records.
TEST_P(BurstCases, StrokeShootsAThirdOfThePool) {
    MakeRoad();
    CObstacleObject* obstacle = LoadObstacle(GetParam());
    QVX::stratum::particles::CEmmiterWidget* effect = obstacle->GetEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_GE(effect->GetRecordCount(), 10u);
    // The effect waits stopped after loading; the stroke alone makes it shoot.
    EXPECT_TRUE(effect->IsStopped());
    effect->SetCount(10);
    obstacle->OnHit();
    EXPECT_EQ(effect->GetLiveCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Bursts, BurstCases, ::testing::Values("obstacle_grass", "obstacle_swamp"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- bridges ----

TEST_F(ObstacleTest, BridgeTypesWrapBothWaysAndRebuildTheirImages) {
    // No road is made, so the bridge is in the state the editor sees. The count of 3 comes from
    // SetUp: stepping back from 0 wraps to 2, then stepping on gives 0 and 1.
    auto* bridge = static_cast<CBridgeObject*>(LoadObstacle("obstacle_bridge"));
    EXPECT_EQ(bridge->GetBridgeType(), 0);
    EXPECT_EQ(bridge->GetBridgeTypeCount(), 3);
    bridge->PrevType();
    EXPECT_EQ(bridge->GetBridgeType(), 2);
    EXPECT_EQ(bridge->GetDescriptionId(), "obstacle_bridge_2");
    auto* broken = dynamic_cast<CImageWidget*>(bridge->GetMainLook());
    auto* repaired = dynamic_cast<CImageWidget*>(bridge->GetSecondLook());
    ASSERT_TRUE(broken && repaired);
    EXPECT_EQ(broken->GetTexturePath(), "images/elements/common/bridge/2/broken.png");
    EXPECT_EQ(repaired->GetTexturePath(), "images/elements/common/bridge/2/repaired.png");
    // The repaired image waits both hidden and at alpha 0, so that finishing the work can fade it
    // in from nothing.
    EXPECT_FALSE(repaired->IsVisible());
    EXPECT_EQ(repaired->GetColor().GetA(), 0);
    // The old images are gone, not left under the new ones.
    EXPECT_EQ(bridge->GetObjectContainer()->GetChildren().size(), 2u);
    bridge->NextType();
    EXPECT_EQ(bridge->GetBridgeType(), 0);
    bridge->NextType();
    EXPECT_EQ(bridge->GetBridgeType(), 1);

    // The type is saved under the same attribute name that loading reads, so a saved level gets
    // the bridge back as it was left, here as type 1.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("object");
    bridge->SaveToNode(node);
    EXPECT_STREQ(node.attribute("bridge_type").value(), "1");
}

// The count is used only when present is true; otherwise the key is left out of the configuration
// altogether.
struct CountCase {
    const char* name;
    bool present;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class BridgeCountCases : public ObstacleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BridgeCountCases, AMissingOrTooSmallCountIsOneTypeReported) {
    QVX::CValuesStore& config = m_app.GetConfigStore();
    // The store belongs to the application, so a copy is kept and put back after loading. Parsing
    // an empty node leaves the store without the key, which is how the Absent case is made.
    QVX::CValuesStore kept = config;
    config.Parse(pugi::xml_node());
    if (GetParam().present) config.SetInt(CBridgeObject::kCountKey, GetParam().count);
    testing::internal::CaptureStdout();
    auto* bridge = static_cast<CBridgeObject*>(LoadObstacle("obstacle_bridge", "bridge_type=\"0\""));
    const std::string output = testing::internal::GetCapturedStdout();
    // The valid count of 3 is back from here on, yet the bridge must still answer 1: it keeps the
    // count it settled on while loading and does not ask the configuration again at each step.
    config = kept;
    EXPECT_NE(output.find("bridge_types_count"), std::string::npos) << output;
    EXPECT_EQ(bridge->GetBridgeTypeCount(), 1);
    // With a single type both directions wrap onto type 0 itself.
    bridge->NextType();
    EXPECT_EQ(bridge->GetBridgeType(), 0);
    bridge->PrevType();
    EXPECT_EQ(bridge->GetBridgeType(), 0);
}

const CountCase kCounts[] = {{"Absent", false, 0}, {"Zero", true, 0}, {"Negative", true, -2}};

INSTANTIATE_TEST_SUITE_P(Counts, BridgeCountCases, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

struct TypeTextCase {
    const char* text;
    int type;
    bool reported;
};

void PrintTo(const TypeTextCase& c, std::ostream* os) { *os << c.text; }

class BridgeTypeTextCases : public ObstacleTest, public ::testing::WithParamInterface<TypeTextCase> {};

// The text must be a whole number from end to end and in range. "1x" is refused although it starts
// with a digit, and an empty text is reported like a wrong one. A refused text gives type 0 with a
// report, so a bad level file still loads.
TEST_P(BridgeTypeTextCases, ReadsAWholeNumberInRangeElseZero) {
    const TypeTextCase& c = GetParam();
    for (const char* key : {"obstacle_bridge", "obstacle_plant_bridge"}) {
        testing::internal::CaptureStdout();
        CObstacleObject* object = LoadObstacle(key, std::string("bridge_type=\"") + c.text + "\"");
        const std::string output = testing::internal::GetCapturedStdout();
        // One side is made a std::string so that the texts are compared, not the addresses of two
        // literals.
        const int type = key == std::string("obstacle_bridge") ? static_cast<CBridgeObject*>(object)->GetBridgeType()
                                                               : static_cast<CPlantBridgeObject*>(object)->GetBridgeType();
        EXPECT_EQ(type, c.type) << key;
        // The search would also match a message naming "bridge_types_count". The count set in
        // SetUp must therefore stay valid, or the accepted text "2" would look as if it had been
        // reported.
        EXPECT_EQ(output.find("bridge_type") != std::string::npos, c.reported) << key << ": " << output;
    }
}

// The same rows serve both bridges, so "2" has to be in range for each and "7" out of range for
// each: the plain bridge has types 0 to 2 here, the plant bridge 0 to 4.
const TypeTextCase kTypeTexts[] = {
    {"2", 2, false}, {"abc", 0, true}, {"1x", 0, true}, {"", 0, true}, {"-1", 0, true}, {"7", 0, true},
};

INSTANTIATE_TEST_SUITE_P(TypeTexts, BridgeTypeTextCases, ::testing::ValuesIn(kTypeTexts),
                         [](const ::testing::TestParamInfo<TypeTextCase>& info) {
                             // Test names allow no signs, so such characters become underscores:
                             // "-1" gives "Text__1". The prefix keeps the name of the empty text
                             // from being empty, and the cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.text; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return "Text_" + name;
                         });

// Type 4 is the last one, so a single step wraps to 0 and must replace the template of type 4 with
// that of type 0. Outside a level the growth is shown at its last frame, so whoever edits sees the
// finished bridge.
TEST_F(ObstacleTest, PlantBridgeStepsFromTheLastTypeToTheFirstAndShowsItGrown) {
    auto* bridge = static_cast<CPlantBridgeObject*>(LoadObstacle("obstacle_plant_bridge", "bridge_type=\"4\""));
    EXPECT_EQ(bridge->GetBridgeType(), 4);
    EXPECT_EQ(bridge->GetDescriptionId(), "obstacle_plant_bridge_4");
    bridge->NextType();
    EXPECT_EQ(bridge->GetBridgeType(), 0);
    ASSERT_NE(bridge->GetMainLook(), nullptr);
    CSpriteAnimationWidget* grow = bridge->GetGrowAnimation();
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->GetFramePath(0), "images/elements/common/plant_bridge/0/grow/0.png");
    EXPECT_EQ(grow->GetCurrentIndex(), static_cast<int32_t>(grow->GetFrames().size()) - 1);
    EXPECT_EQ(bridge->GetTemplateWidget()->GetParent(), bridge->GetObjectContainer());
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("object");
    bridge->SaveToNode(node);
    EXPECT_STREQ(node.attribute("bridge_type").value(), "0");
}

TEST_F(ObstacleTest, PlantBridgeGrowsFromItsFirstFrameWhenTheHeroStarts) {
    MakeRoad();
    auto* bridge = static_cast<CPlantBridgeObject*>(LoadObstacle("obstacle_plant_bridge", "bridge_type=\"1\""));
    CSpriteAnimationWidget* grow = bridge->GetGrowAnimation();
    ASSERT_NE(grow, nullptr);
    // In a level it waits ungrown.
    EXPECT_EQ(grow->GetCurrentIndex(), 0);
    EXPECT_TRUE(grow->IsStopped());
    BindTakeTime(bridge, 2.0f);
    layer->AddChild(bridge);
    // Moved to the end on purpose: the index is 0 before Take anyway, so only this shows that
    // starting the work rewinds the animation.
    grow->SkipToEnd();
    bridge->Take();
    EXPECT_EQ(grow->GetCurrentIndex(), 0);
    EXPECT_FALSE(grow->IsStopped());
    EXPECT_EQ(sounds.played, std::vector<std::string>{CPlantBridgeObject::kGrowSound});
}

// ---- bad files ----

class BrokenFilesTest : public ObstacleTest {
protected:
    // The base SetUp has already built a cache over the real files; UseFiles replaces it before
    // any object is loaded. Template 0 lacks the growing sprite of tag 1 and template 1 lacks the
    // image of tag 0, each the opposite half of the other.
    void SetUp() override {
        ObstacleTest::SetUp();
        memory.files["xml/templates/plant_bridge/0.xml"] =
            "<screen><object type=\"image\" tag=\"0\" texture=\"images/none.png\"/></screen>";
        memory.files["xml/templates/plant_bridge/1.xml"] =
            "<screen><object type=\"sprite_animation\" tag=\"1\" texture=\"images/none.png\" frames_count=\"2\"/></screen>";
        UseFiles(&memory);
    }
    MemoryFileSystem memory;
};

TEST_F(BrokenFilesTest, TemplateWithoutALookIsReportedAndLeftAlone) {
    MakeRoad();
    struct {
        const char* type;
        const char* missing;
    } const cases[] = {{"0", "tag 1"}, {"1", "tag 0"}, {"3", "tag 0"}};
    // Type 3 has no template file in memory at all, and its report names tag 0. In each case the
    // work must still run to its end, since 1.2 s of frames exceed the 1 s take time, and stepping
    // to the next type must cope with another incomplete template.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        auto* bridge =
            static_cast<CPlantBridgeObject*>(LoadObstacle("obstacle_plant_bridge", std::string("bridge_type=\"") + c.type + "\""));
        BindTakeTime(bridge, 1.0f);
        layer->AddChild(bridge);
        bridge->Take();
        Frames(1.2f);
        bridge->NextType();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(c.missing), std::string::npos) << c.type << ": " << output;
        EXPECT_TRUE(bridge->IsTaked());
    }
}

TEST_F(BrokenFilesTest, MissingClipAndImageFilesAreReportedAndTheObstacleStillBlocks) {
    MakeRoad();
    struct {
        const char* key;
        const char* file;
    } const cases[] = {{"obstacle_boulder", "animations/boulder_day.xml"},
                       {"obstacle_grass", "animations/grass.xml"},
                       {"obstacle_swamp", "obstacles/swamp/base.png"},
                       {"obstacle_mirror", "mirror/base.png"}};
    for (const auto& [key, file] : cases) {
        testing::internal::CaptureStdout();
        CObstacleObject* obstacle = LoadObstacle(key);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(file), std::string::npos) << key << ": " << output;
        // A main look exists even without its file, so code that reaches for it needs no special
        // case.
        ASSERT_NE(obstacle->GetMainLook(), nullptr) << key;
        scene->GetField().AddObject(obstacle);
        EXPECT_TRUE(obstacle->IsAvailable()) << key;
        EXPECT_FALSE(RouteFree()) << key;
        // All four obstacles lie on point 1 and stay in the field. Marking this one as taken opens
        // the road again, so the next blocked route is due to the next obstacle and not to this
        // one.
        obstacle->SetTaked(true);
    }
}

// ---- the search place ----

TEST_F(ObstacleTest, SearchPlaceWaitsHiddenInTheGameUntilAScriptShowsIt) {
    // Having a level is what makes the place start hidden: transparent, shrunk to nothing and deaf
    // to touches, so that it cannot be clicked before it is shown.
    MakeRoad();
    auto* place = static_cast<CSearchPlaceObject*>(LoadObstacle("obstacle_search_place"));
    EXPECT_FALSE(place->IsCatchTouch());
    EXPECT_EQ(place->GetColor().GetA(), 0);
    EXPECT_NEAR(place->GetScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(place->GetMainLook()->GetLayer(), CSearchPlaceObject::kImageLayer);
    // True shows the place at once: no frame is run before the checks, so alpha, scale and touch
    // must be set within the call.
    place->Show(true);
    EXPECT_TRUE(place->IsCatchTouch());
    EXPECT_EQ(place->GetColor().GetA(), 255);
    EXPECT_FLOAT_EQ(place->GetScale().x, 1.0f);
}

TEST_F(ObstacleTest, SearchPlaceFadesInWhenShownSlowly) {
    MakeRoad();
    auto* place = static_cast<CSearchPlaceObject*>(LoadObstacle("obstacle_search_place"));
    layer->AddChild(place);
    place->Show(false);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_2_common_search_place"});
    // Touches are accepted from the start of the fade, while the place is still growing; 0.4 s of
    // frames then suffice to finish it.
    EXPECT_TRUE(place->IsCatchTouch());
    Frames(0.4f);
    EXPECT_EQ(place->GetColor().GetA(), 255);
    EXPECT_FLOAT_EQ(place->GetScale().x, 1.0f);
}

TEST_F(ObstacleTest, SearchPlaceInTheEditorIsVisibleAtFullSize) {
    auto* place = static_cast<CSearchPlaceObject*>(LoadObstacle("obstacle_search_place"));
    EXPECT_EQ(place->GetColor().GetA(), 255);
    EXPECT_FLOAT_EQ(place->GetScale().x, 1.0f);
    EXPECT_TRUE(place->IsCatchTouch());
}

TEST_F(ObstacleTest, HidingTheSearchPlaceFreesTheRouteAndCompletesItsQuestMark) {
    for (int version : {4, 2}) {
        // The version is set before the place is loaded. The quest mark is used only for versions
        // above 2, so 4 covers the side with the mark and 2 the side without. Each pass also makes
        // its own road.
        m_app.GetConfigStore().SetInt("morvane_version", version);
        MakeRoad();
        auto* place = static_cast<CSearchPlaceObject*>(LoadObstacle("obstacle_search_place"));
        scene->GetField().AddObject(place);
        layer->AddChild(place);
        EXPECT_EQ(place->IsQuestMarkMode(), version > 2);
        EXPECT_EQ(place->GetQuestMark()->IsVisible(), version > 2);
        place->Show(true);
        EXPECT_FALSE(RouteFree());
        place->Hide();
        // Hiding frees the road and completes the mark within the call; only the fading and
        // shrinking need the frames that follow.
        EXPECT_TRUE(RouteFree());
        EXPECT_FALSE(place->IsCatchTouch());
        EXPECT_EQ(place->GetQuestMark()->IsComplete(), version > 2);
        Frames(0.4f);
        EXPECT_EQ(place->GetColor().GetA(), 0);
        EXPECT_NEAR(place->GetScale().x, 0.0f, 1e-4f);
    }
}

// ---- the sample game's data ----

bool IsData(const std::string& path) {
    // Looks in the same two folders as the fixture's file system, so a generated look counts as
    // present just like a shipped one.
    return std::filesystem::exists(kResources + "/" + path) ||
           std::filesystem::exists(std::string(MORVANE_GENERATED_DIR) + "/" + path);
}

// Checks the data against the rows the game itself uses, not against the table of this file, so a
// new row is covered without any change here. The files are read directly, with no fixture, scene
// or cache.
TEST(ObstacleSampleData, EveryLookRecordAndSoundIsThere) {
    pugi::xml_document objects, sounds;
    ASSERT_TRUE(objects.load_file((kResources + "/xml/config/objects.xml").c_str()));
    ASSERT_TRUE(sounds.load_file((kResources + "/xml/sounds.xml").c_str()));
    const auto hasRecord = [&](const std::string& id) {
        return static_cast<bool>(objects.child("objects").find_child_by_attribute("object", "id", id.c_str()));
    };
    const auto hasSound = [&](const char* name) {
        // A row may have no sound, so a null name passes; a name that is given must be in the
        // list.
        return !name || static_cast<bool>(sounds.child("sounds").find_child_by_attribute("sound", "name", name));
    };
    for (const SObstacleRow* row = ObstacleRowsBegin(); row != ObstacleRowsEnd(); ++row) {
        const std::string key = row->key;
        // The plain key needs a record for every row, also for the two bridges, whose own ids
        // carry a type number and are checked further down.
        EXPECT_TRUE(hasRecord(key)) << key;
        if (row->booster) {
            EXPECT_TRUE(hasRecord(key + "_booster")) << key;
        }
        EXPECT_TRUE(hasSound(row->strokeSound)) << key;
        EXPECT_TRUE(hasSound(row->doneSound)) << key;
        for (const char* skin : {"day", "night"}) {
            for (const char* pattern : {row->mainImage, row->secondImage, row->effectFile})
                if (pattern) {
                    EXPECT_TRUE(IsData(ObstacleSkinPath(pattern, skin))) << ObstacleSkinPath(pattern, skin);
                }
            if (!row->clipFile) continue;
            const std::string clipFile = ObstacleSkinPath(row->clipFile, skin);
            pugi::xml_document clip;
            ASSERT_TRUE(clip.load_file((kResources + "/" + clipFile).c_str())) << clipFile;
            for (const char* node : {"Idle", "Carry"}) {
                const pugi::xml_node clipNode = clip.child("clips").child(node);
                EXPECT_TRUE(clipNode) << clipFile << " " << node;
                // Takes every element below the clip that has a texture, however deep it is
                // nested, so parts inside parts are checked too.
                for (const pugi::xpath_node part : clipNode.select_nodes(".//*[@texture]"))
                    EXPECT_TRUE(IsData(part.node().attribute("texture").value())) << part.node().attribute("texture").value();
            }
        }
    }
    // The same three types as the count SetUp puts into the configuration; the two numbers have to
    // change together.
    for (int type = 0; type < 3; ++type) {
        EXPECT_TRUE(hasRecord("obstacle_bridge_" + std::to_string(type)));
        for (const char* file : {"broken.png", "repaired.png"})
            EXPECT_TRUE(IsData("images/elements/common/bridge/" + std::to_string(type) + "/" + file));
    }
    for (int type = 0; type < CPlantBridgeObject::kTypeCount; ++type) {
        EXPECT_TRUE(hasRecord("obstacle_plant_bridge_" + std::to_string(type)));
        pugi::xml_document layout;
        const std::string path = CPlantBridgeObject::TemplatePath(type);
        ASSERT_TRUE(layout.load_file((kResources + "/" + path).c_str())) << path;
        const pugi::xml_node sprite = layout.first_child().find_child_by_attribute("object", "tag", "1");
        const std::string frames = std::string(sprite.attribute("texture").value());
        // Frames are separate files in a folder named after the texture without its ".png",
        // numbered from 0. A texture ending in "grow.png" with 3 frames needs "grow/0.png",
        // "grow/1.png" and "grow/2.png".
        for (int frame = 0; frame < sprite.attribute("frames_count").as_int(); ++frame)
            EXPECT_TRUE(IsData(frames.substr(0, frames.size() - 4) + "/" + std::to_string(frame) + ".png")) << frames;
        EXPECT_TRUE(IsData(layout.first_child().find_child_by_attribute("object", "tag", "0").attribute("texture").value()));
    }
    // These sounds are named in the code of the objects and not in the rows, so the loop above
    // does not reach them.
    EXPECT_TRUE(hasSound(CAcidObject::kSound));
    EXPECT_TRUE(hasSound(CPlantBridgeObject::kGrowSound));
    EXPECT_TRUE(hasSound("game_2_common_search_place"));
}

}  // namespace
