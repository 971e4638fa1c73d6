/*
 * Builds small levels as XML text in memory, loads them through the real cache and loader, and
 * compares the field that results with the console errors the load printed. The helpers write the
 * points, links and objects of a level, and the fixture stores them under level 1, captures the
 * output and gives access to the scene's current field. Roads are compared as short strings that
 * keep the order of neighbours. A test that loads twice makes a new scene in between, so that the
 * second level starts from an empty field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "OutputLines.h"
#include "../../Engine/ui/WidgetTestSupport.h"
#include "LevelTestSupport.h"
#include "MemoryFileSystem.h"
#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "gameplay/Ballance.h"
#include "gameplay/ObjectsConfig.h"
#include "core/TextureManager.h"
#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelLoader.h"
#include "gameplay/PersonsPool.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/PersonTypes.h"
#include "persons/Worker.h"

using level_test::RecordingLevelScripts;
using level_test::TestFieldObject;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Load writes to these two names, and LoadLevel(1) derives the same names from the level number;
// the two have to agree.
constexpr const char* kPathFile = "xml/levels/1/path.xml";
constexpr const char* kSceneFile = "xml/levels/1/scene.xml";
// The smallest scene with a field layer: this container receives the level's objects and persons.
// A scene without it sends them to the scene container instead.
constexpr const char* kScene = "<screen><object type='container' name='field' tag='300'/></screen>";

// One link to a neighbour. A null ignore leaves the attribute out altogether, which is a different
// input from writing "false".
struct SLink {
    int id;
    const char* ignore = nullptr;
};

// One "point" element with its links.
std::string Point(int id, float x, float y, const std::vector<SLink>& links = {}, const std::string& extra = "") {
    // The extra text is put into the element unchanged, so a test can add scripts or the editor's
    // attributes. Links may name points that come later in the file.
    std::ostringstream out;
    out << "<point id='" << id << "' x='" << x << "' y='" << y << "' " << extra << "><neighbours>";
    for (const SLink& link : links) {
        out << "<neighbour id='" << link.id << "'";
        if (link.ignore) out << " ignore='" << link.ignore << "'";
        out << "/>";
    }
    out << "</neighbours></point>";
    return out.str();
}

// The three parts stand side by side without a common root element, and the settings text goes in
// as attributes.
std::string Path(const std::string& points, const std::string& objects = "", const std::string& settings = "") {
    return "<points>" + points + "</points><objects>" + objects + "</objects><settings " + settings + "/>";
}

// "id:neighbour,neighbour id:..." for every point.
std::string Links(const CField& field) {
    // Neighbours are printed in their stored order, so a comparison also fails when the links are
    // right but their order is not. A point without links still shows, as in "0:2 1: 2:0".
    std::string out;
    for (const SGamePoint* point : field.GetPoints()) {
        if (!out.empty()) out += " ";
        out += std::to_string(point->id) + ":";
        for (size_t i = 0; i < point->neighbours.size(); ++i)
            out += (i ? "," : "") + std::to_string(point->neighbours[i]->id);
    }
    return out;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The distances run parallel to the neighbours, index by index. A missing link gives -1, which no
// real length can equal.
float DistanceTo(const SGamePoint* from, const SGamePoint* to) {
    for (size_t i = 0; i < from->neighbours.size(); ++i)
        if (from->neighbours[i] == to) return from->distances[i];
    return -1.0f;
}

// A level folder in memory read through a real cache, an in-game scene, the persons and the
// test objects registered, and the scripts recorded.
class LevelLoaderTest : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        // The order matters from here on: the services and the application pointer come first,
        // then the worker limit, then the pool that reads it, and the scene last. Tables and looks
        // are loaded here so that their own messages cannot end up among a level's captured
        // errors.
        WidgetTest::SetUp();
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        // The global pointer lets code that has no access to the fixture reach this test's
        // application and its settings.
        QVX::g_pApplication = &m_app;
        // Before the pool is made (once for the whole program; once a test here).
        Config().SetInt("max_workers", 3);
        // The tables load once per run, and not inside a test's captured load.
        CBallance::GetInstance();
        CObjectsConfig::GetInstance();
        RegisterPersonTypes();
        // The persons take their looks when the pool is made, which these files lack: not
        // inside a captured load.
        CPersonsPool* pool = CPersonsPool::GetInstance();
        if (pool->GetMorvane()) pool->GetMorvane()->ChangeSkin("xml/screens/game/morvane.xml");
        for (IFieldPerson* worker : pool->GetWorkers()) worker->ChangeSkin("xml/screens/game/worker.xml");
        level_test::RegisterTestObjects();
        scene = NewScene();
    }
    void TearDown() override {
        // The pooled persons took their looks from this test's cache.
        CPersonsPool::ReleaseShared();
        // The cached resources can be released only when nobody uses them any more, so the pool
        // and then the widgets go before the cache is emptied.
        WidgetTest::TearDown();
        cache.ReleaseUnused();
        // The application is a member of the fixture and dies with it; a pointer left behind would
        // dangle into the next test.
        QVX::g_pApplication = nullptr;
    }
    QVX::CValuesStore& Config() { return m_app.GetConfigStore(); }
    CSceneDuskmoor* NewScene() {
        CSceneDuskmoor* made_scene = CSceneDuskmoor::Create();
        made.push_back(made_scene);
        return made_scene;
    }
    // Looked up through the current scene on each call, so after a test replaces the scene the
    // helpers read the new field.
    CField& Field() { return scene->GetField(); }
    // Writes the level and loads it; the console output.
    std::string Load(const std::string& path, const std::string& sceneXml = kScene) {
        // The files are written before the capture starts, and only the load itself runs inside
        // it, so the returned text belongs to the load alone.
        fs.files[kPathFile] = path;
        fs.files[kSceneFile] = sceneXml;
        testing::internal::CaptureStdout();
        Field().LoadLevel(1, false);
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> LoadErrors(const std::string& path) { return ErrorLines(Load(path)); }
    // An index past the end throws, and an object of another class gives null.
    TestFieldObject* Object(size_t index) { return dynamic_cast<TestFieldObject*>(Field().GetObjects().at(index)); }
    CBaseWidget* Layer() { return Field().GetFieldLayer(); }

    QVX::CGameApplication m_app;
    MemoryFileSystem fs;
    QVX::CTextureManager textures;
    // The cache is built from the file system and the textures, so both are declared above it:
    // members are constructed in the order of their declaration and destroyed in reverse.
    QVX::CResourceManager cache{fs, &textures};
    RecordingLevelScripts scripts;
    CSceneDuskmoor* scene = nullptr;
};

// Of the seven links of point 0, those marked "true", "Yes" and "1" are left out, while "false",
// "0", "no" and a missing attribute keep theirs. An ignored link does not bar a later one to the
// same point, so 1 and 3 still appear, after 2 and 5. Links run one way only: the other points get
// none back.
TEST_F(LevelLoaderTest, LinksAreReadInFileOrderWithTheirLengthsAndIgnoredOnesLeftOut) {
    const std::string points =
        Point(0, 0, 0, {{1, "true"}, {2, "false"}, {3, "Yes"}, {4, "1"}, {5, "0"}, {1}, {3, "no"}}) +
        Point(1, 30, 40) + Point(2, 0, 10) + Point(3, 6, 8) + Point(4, 1, 1) + Point(5, -3, -4);
    EXPECT_TRUE(LoadErrors(Path(points)).empty());
    EXPECT_EQ(Links(Field()), "0:2,5,1,3 1: 2: 3: 4: 5:");
    const auto& p = Field().GetPoints();
    EXPECT_EQ(p[1]->position, Vector(30, 40, 0));
    // The lengths follow from the positions: (0, 10) is 10 away, (-3, -4) is 5 and (30, 40) is 50.
    EXPECT_FLOAT_EQ(p[0]->distances[0], 10.0f);
    EXPECT_FLOAT_EQ(p[0]->distances[1], 5.0f);
    EXPECT_FLOAT_EQ(p[0]->distances[2], 50.0f);
    EXPECT_EQ(p[0]->distances.size(), p[0]->neighbours.size());
}

TEST_F(LevelLoaderTest, HexadecimalIdsAreRead) {
    // Ids have to equal their place in the list, so 26 points are needed before 0x1A, which is 26,
    // can be valid. Point 25 already links to it, and the last point leads back to 0x0.
    std::string points;
    for (int i = 0; i < 26; ++i) points += Point(i, static_cast<float>(i), 0, {{i + 1}});
    points += "<point id='0x1A' x='26' y='0'><neighbours><neighbour id='0x0'/></neighbours></point>";
    EXPECT_TRUE(LoadErrors(Path(points)).empty());
    ASSERT_EQ(Field().GetPoints().size(), 27u);
    EXPECT_EQ(Field().GetPoints()[26]->neighbours, std::vector<SGamePoint*>{Field().GetPoints()[0]});
}

// A faulty road, the message expected for it, and the links that should be left, in the form that
// Links prints.
struct RoadFault {
    const char* name;
    std::string points;
    const char* message;
    const char* links;
};
std::ostream& operator<<(std::ostream& out, const RoadFault& c) { return out << c.name; }

class RoadFaultTest : public LevelLoaderTest, public ::testing::WithParamInterface<RoadFault> {};

// Mended: such ids were taken as list indexes unchecked.
TEST_P(RoadFaultTest, IsReportedWithFileAndIndexAndLeftOut) {
    const RoadFault& c = GetParam();
    const auto errors = LoadErrors(Path(c.points));
    // The message has to follow the file's name directly, so that the report leads to the level at
    // fault.
    EXPECT_TRUE(AnyLineHas(errors, std::string(kPathFile) + ": " + c.message)) << testing::PrintToString(errors);
    // The faulty parts go and the rest stays usable. In the first case the point with the id 5
    // keeps its place as point 1 but has no links, and links to 1 are dropped too, while those
    // between 0 and 2 survive. In the second, the links to 7 and -1 vanish and 0 still leads to 1.
    EXPECT_EQ(Links(Field()), c.links);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoadFaultTest,
    ::testing::Values(
        RoadFault{"IdNotItsPlace", Point(0, 0, 0, {{1}, {2}}) + Point(5, 10, 0, {{0}}) + Point(2, 20, 0, {{1}, {0}}),
                  "point 1 has the id 5", "0:2 1: 2:0"},
        RoadFault{"MissingId", Point(0, 0, 0, {{7}, {1}}) + Point(1, 10, 0, {{-1}}), "point 0, link 0: no point 7",
                  "0:1 1:"},
        RoadFault{"LinkToItself", Point(0, 0, 0, {{1}, {0}}) + Point(1, 10, 0), "point 0, link 1 leads back",
                  "0:1 1:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each object on a link puts a new point into it. The wood goes to 70 % of the 100 long link and
// becomes point 2; the stone is placed at 30 % of the same original link and becomes point 3. The
// chain follows the list and not the positions, so the way runs 0, 2, 3, 1 with the lengths 70, 40
// and 70, and both directions of the link are split.
TEST_F(LevelLoaderTest, ObjectsOnOneLinkSplitItInListOrder) {
    const std::string points = Point(0, 0, 0, {{1}}) + Point(1, 100, 0, {{0}});
    const std::string objects = "<object type='resource_wood' p1='0' p2='1' percent='0.7'/>"
                                "<object type='resource_stone' p1='0' p2='1' percent='0.3'/>";
    EXPECT_TRUE(LoadErrors(Path(points, objects)).empty());
    EXPECT_EQ(Links(Field()), "0:2 1:3 2:0,3 3:2,1");
    const auto& p = Field().GetPoints();
    EXPECT_EQ(p[2]->position, Vector(70, 0, 0));
    EXPECT_FLOAT_EQ(p[3]->position.x, 30.0f);
    EXPECT_FLOAT_EQ(DistanceTo(p[0], p[2]), 70.0f);
    EXPECT_FLOAT_EQ(DistanceTo(p[2], p[3]), 40.0f);
    EXPECT_FLOAT_EQ(DistanceTo(p[3], p[1]), 70.0f);
    EXPECT_EQ(Object(0)->GetPoint(), p[2]);
    EXPECT_EQ(Object(1)->GetPoint(), p[3]);
    // The searches see the new points, and the piles on them block the way.
    EXPECT_TRUE(Field().FindPath(0, 1).empty());
    // The search finds no free way but remembers the one that is blocked, which shows that the new
    // points are known to it.
    EXPECT_EQ(Field().GetLastBlockedRoute(), (std::vector<int>{0, 2, 3, 1}));
}

// Mended: such an object used to be left silently without a point.
TEST_F(LevelLoaderTest, AnObjectOnALinkTheRoadLacksIsReportedAndGetsNoPoint) {
    // 1 -> 0 is not stored; 0 -> 2 is ignored.
    const std::string points = Point(0, 0, 0, {{1}, {2, "true"}}) + Point(1, 100, 0) + Point(2, 0, 50, {{0}});
    // The gold stands on 0 -> 1, which exists in one direction only, and that is enough for a
    // point. The other two name links that are not stored.
    const std::string objects = "<object type='resource_wood' p1='1' p2='0' percent='0.5'/>"
                                "<object type='resource_gold' p1='0' p2='1' percent='0.5'/>"
                                "<object type='resource_iron' p1='0' p2='2' percent='0.5'/>";
    const auto errors = LoadErrors(Path(points, objects));
    EXPECT_TRUE(AnyLineHas(errors, "object 0 (\"resource_wood\") stands on the link 1 -> 0, which the road lacks"));
    EXPECT_TRUE(AnyLineHas(errors, "object 2 (\"resource_iron\") stands on the link 0 -> 2"));
    // The rejected objects stay in the list without a point, and only the gold adds one: three
    // points from the file make four.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(Object(0)->GetPoint(), nullptr);
    EXPECT_NE(Object(1)->GetPoint(), nullptr);
    EXPECT_EQ(Object(2)->GetPoint(), nullptr);
    EXPECT_EQ(Field().GetPoints().size(), 4u);
}

// Mended: an unregistered type used to make a null object that the loader went on using.
TEST_F(LevelLoaderTest, UnknownAndUnregisteredTypesAreReportedAndSkipped) {
    // Type names are compared with their case, and building_main is not among the types these
    // tests register. The valid objects before and after the bad ones show that the load goes on.
    const std::string objects = "<object type='resource_wood' point='0'/><object type='no_such_type' point='0'/>"
                                "<object type='building_main' point='0'/><object type='Resource_Wood' point='0'/>"
                                "<object type='resource_stone' point='0'/>";
    const auto errors = LoadErrors(Path(Point(0, 0, 0), objects));
    EXPECT_EQ(errors, (std::vector<std::string>{"ERROR: Type is not register: no_such_type",
                                                "ERROR: Type is not register: building_main",
                                                "ERROR: Type is not register: Resource_Wood"}));
    ASSERT_EQ(Field().GetObjects().size(), 2u);
    EXPECT_EQ(Object(0)->GetResourceId(), "resource_wood");
    EXPECT_EQ(Object(1)->GetResourceId(), "resource_stone");
    // The skipped entries must leave nothing behind in the layer either.
    EXPECT_EQ(Layer()->GetChildren().size(), 2u);
}

// The collectible is known by its resource attribute and not by its type. It stands between two
// plain objects, so leaving it out must keep the order of the others.
TEST_F(LevelLoaderTest, LuxCollectiblesStayOnlyInTheLuxEdition) {
    const std::string objects = "<object type='resource_wood' point='0'/>"
                                "<object type='lux_collection' resource='cat_trophy' point='0'/>"
                                "<object type='resource_stone' point='0'/>";
    for (const bool lux : {false, true}) {
        SCOPED_TRACE(lux);
        scene = NewScene();
        // The setting has to be in place before the load, because the choice is made while the
        // objects are read.
        Config().SetBool("lux", lux);
        EXPECT_TRUE(LoadErrors(Path(Point(0, 0, 0), objects)).empty());
        std::vector<std::string> ids;
        for (IFieldObject* object : Field().GetObjects()) ids.push_back(object->GetResourceId());
        EXPECT_EQ(ids, lux ? (std::vector<std::string>{"resource_wood", "cat_trophy", "resource_stone"})
                           : (std::vector<std::string>{"resource_wood", "resource_stone"}));
        EXPECT_EQ(Layer()->GetChildren().size(), ids.size());
    }
}

// The y of 150.7 is cut to the depth 150. From version 4 on, each step of field_layer adds 1000,
// so layer 2 gives 2 * 1000 + 150 = 2150; version 3 does not count the attribute.
TEST_F(LevelLoaderTest, ObjectDepthAddsTheFieldLayerFromVersion4) {
    const std::string objects = "<object type='resource_wood' point='0' x='10' y='150.7' field_layer='2'/>";
    for (const int version : {3, 4}) {
        scene = NewScene();
        Config().SetInt("morvane_version", version);
        Load(Path(Point(0, 0, 0), objects));
        EXPECT_EQ(Object(0)->GetLayer(), version == 3 ? 150 : 2150) << version;
    }
}

// The init texts "house" and "hero" mark the special points. The three workers, as many as the
// fixture's limit allows, stand on the house point and have it as their home, while the hero gets
// the other.
TEST_F(LevelLoaderTest, WorkersGoToTheHouseAndTheHeroToItsPoint) {
    const std::string points = Point(0, 10, 20, {{1}}, "initS='house'") + Point(1, 300, 400.5f, {{0}}, "initS='hero'");
    EXPECT_TRUE(LoadErrors(Path(points)).empty());
    const auto& p = Field().GetPoints();
    const auto& workers = Field().GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    for (IFieldPerson* worker : workers) {
        EXPECT_EQ(worker->GetWidget()->GetParent(), Layer());
        EXPECT_EQ(worker->GetWidget()->GetPosition(), Vector(10, 20, 0));
        EXPECT_EQ(worker->GetCurrentPointId(), 0);
        EXPECT_EQ(worker->GetHomePoint(), p[0]);
        EXPECT_EQ(dynamic_cast<CWorker*>(worker)->GetSkin(), "xml/screens/game/worker.xml");
    }
    EXPECT_EQ(workers[1]->GetJob(), 0);
    EXPECT_EQ(workers[2]->GetJob(), 0);
    IFieldPerson* hero = Field().GetMorvane();
    ASSERT_NE(hero, nullptr);
    // The field shows the pooled hero itself and makes no second one.
    EXPECT_EQ(hero, CPersonsPool::GetInstance()->GetMorvane());
    EXPECT_EQ(hero->GetWidget()->GetParent(), Layer());
    EXPECT_EQ(hero->GetCurrentPointId(), 1);
    EXPECT_EQ(hero->GetHomePoint(), p[1]);
    EXPECT_EQ(hero->GetWidget()->GetPosition(), Vector(300, 400.5f, 0));
    // The depth comes from the y of 400.5, cut to 400.
    EXPECT_EQ(hero->GetWidget()->GetLayer(), 400);
    EXPECT_TRUE(hero->GetWidget()->IsVisible());
}

// A hero or an object far off the canvas would give a depth layer no int holds.
TEST_F(LevelLoaderTest, CoordinatesOffTheCanvasAreReportedAndReadAsZero) {
    // The values fail in different ways: "inf" and "nan" are no usable numbers, 1e39 is beyond the
    // range of a float, and -3e9 fits a float but lies below the smallest int of 32 bits. Turning
    // any of them into an int layer would be undefined.
    const std::string points = "<point id='0' x='inf' y='1e39' initS='house'><neighbours><neighbour id='1'/></neighbours></point>"
                               "<point id='1' x='nan' y='-3e9' initS='hero'><neighbours><neighbour id='0'/></neighbours></point>";
    const auto errors = LoadErrors(Path(points, "<object type='resource_wood' point='0' y='1e39'/>"));
    EXPECT_TRUE(AnyLineHas(errors, "\"x\" is \"inf\", outside the canvas"));
    EXPECT_TRUE(AnyLineHas(errors, "\"y\" is \"-3e9\", outside the canvas"));
    EXPECT_EQ(Field().GetPoints()[0]->position, Vector(0, 0, 0));
    EXPECT_EQ(Field().GetPoints()[1]->position, Vector(0, 0, 0));
    // A bad coordinate costs only the coordinate: the point still counts as the hero's and the
    // hero is placed on it, at depth 0.
    ASSERT_NE(Field().GetMorvane(), nullptr);
    EXPECT_EQ(Field().GetMorvane()->GetWidget()->GetLayer(), 0);
}

TEST_F(LevelLoaderTest, WithoutHouseAndHeroPointsNoOneIsPlaced) {
    Load(Path(Point(0, 10, 20)));
    for (IFieldPerson* worker : Field().GetWorkers()) EXPECT_EQ(worker->GetWidget()->GetParent(), nullptr);
    // The field names no hero although the pool has one, so code that asks the field must expect
    // null.
    EXPECT_EQ(Field().GetMorvane(), nullptr);
    EXPECT_EQ(CPersonsPool::GetInstance()->GetMorvane()->GetWidget()->GetParent(), nullptr);
}

// The number of stable workers asked for, the jobs expected afterwards, and whether a report is
// due.
struct StableCase {
    const char* name;
    int count;
    std::vector<int> jobs;
    bool reported;
};
std::ostream& operator<<(std::ostream& out, const StableCase& c) { return out << c.name; }

class StableWorkersTest : public LevelLoaderTest, public ::testing::WithParamInterface<StableCase> {};

// Mended: a house level at or above the pool's size ran past the last worker.
TEST_P(StableWorkersTest, WorkersOneToCountTakeJobOne) {
    const StableCase& c = GetParam();
    std::vector<IFieldPerson*> workers;
    // These workers are made directly, so the number does not depend on the pool. The first gets
    // job 4 to show that its job is never overwritten, since the stable workers start at index 1.
    for (int i = 0; i < 3; ++i) {
        CWorker* worker = CWorker::Create();
        made.push_back(worker);
        worker->SetJob(i == 0 ? 4 : 0);
        workers.push_back(worker);
    }
    testing::internal::CaptureStdout();
    CLevelLoader::SetStableWorkers(workers, c.count);
    const auto errors = ErrorLines(testing::internal::GetCapturedStdout());
    std::vector<int> jobs;
    for (IFieldPerson* worker : workers) jobs.push_back(worker->GetJob());
    EXPECT_EQ(jobs, c.jobs);
    // A report is due only when the count passes the last index. With three workers, 2 is the most
    // that fits; 5 fills the same two and is reported, while 0 and -1 change nothing silently.
    EXPECT_EQ(AnyLineHas(errors, "stopping at the last"), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Cases, StableWorkersTest,
                         ::testing::Values(StableCase{"None", 0, {4, 0, 0}, false},
                                           StableCase{"KeyTakesOneOff", -1, {4, 0, 0}, false},
                                           StableCase{"One", 1, {4, 1, 0}, false},
                                           StableCase{"All", 2, {4, 1, 1}, false},
                                           StableCase{"BeyondThePool", 5, {4, 1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The new point mirrors the first neighbour across the finish: from 60 to 100 is 40, so it lies at
// 140. It is appended, linked both ways at that length, and becomes the finish point of the field,
// while the marked point keeps its finish type.
TEST_F(LevelLoaderTest, TheFinishGetsAPointBeyondIt) {
    const std::string points = Point(0, 100, 100, {{1}}, "initS='finish'") + Point(1, 60, 100, {{0}});
    EXPECT_TRUE(LoadErrors(Path(points)).empty());
    const auto& p = Field().GetPoints();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->type, SGamePoint::kFinish);
    EXPECT_EQ(Field().GetFinishPoint(), p[2]);
    EXPECT_EQ(p[2]->id, 2);
    EXPECT_EQ(p[2]->position, Vector(140, 100, 0));
    EXPECT_FLOAT_EQ(DistanceTo(p[2], p[0]), 40.0f);
    EXPECT_FLOAT_EQ(DistanceTo(p[0], p[2]), 40.0f);
    // The way to the new point leads through the marked one, so whoever walks there crosses the
    // finish.
    EXPECT_EQ(Field().FindPath(1, 2), (std::vector<int32_t>{1, 0, 2}));
}

// Mended: the point beyond used to be made from a first neighbour that is not there.
TEST_F(LevelLoaderTest, AFinishWithoutNeighboursGetsNoPointBeyondIt) {
    // Point 1 leads to the finish, but only links that start at the finish count, so there is no
    // direction to extend.
    const auto errors = LoadErrors(Path(Point(0, 100, 100, {}, "initS='finish'") + Point(1, 60, 100, {{0}})));
    EXPECT_TRUE(AnyLineHas(errors, "the finish point 0 has no neighbours"));
    EXPECT_EQ(Field().GetPoints().size(), 2u);
    // The marked point itself then serves as the finish, and the level still has one.
    EXPECT_EQ(Field().GetFinishPoint(), Field().GetPoints()[0]);
}

TEST_F(LevelLoaderTest, ScriptsRunAtTheirMoments) {
    std::vector<std::string> seen;
    // Each call is recorded with the state of the field at that moment, so the list pins down what
    // a script can already see as well as the order of the calls.
    scripts.onCall = [&](const std::string& call) {
        const CField& field = Field();
        size_t links = 0;
        for (const SGamePoint* point : field.GetPoints()) links += point->neighbours.size();
        std::string state = call + " | points " + std::to_string(field.GetPoints().size()) + " links " +
                            std::to_string(links) + " objects " + std::to_string(field.GetObjects().size());
        if (field.GetMorvane()) state += " hero";
        seen.push_back(state);
    };
    const std::string points = Point(0, 0, 0, {{1}}, "initS='house a'") + Point(1, 50, 0, {{0}}) +
                               Point(2, 100, 0, {{1}}, "initS='hero' stepS='step'");
    const std::string objects = "<object type='resource_wood' p1='0' p2='1' percent='0.5' init='one'/>"
                                "<object type='resource_food' point='2' init=''/>"
                                "<object type='resource_gold' point='2' init='three'/>";
    Load(Path(points, objects, "before_init='before' after_init='after' finish='done'"));
    // A point's script runs as soon as the point is in the list, before any links exist. An
    // object's script runs before the object is added and before its link is split, so the wood
    // still sees three points and no objects. An empty init runs nothing. At the end the split has
    // turned two links into four, which with 2 -> 1 makes five, and only then is the hero in
    // place.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "reset | points 0 links 0 objects 0",
                        "level before | points 0 links 0 objects 0",
                        "point 0 house a | points 1 links 0 objects 0",
                        "point 2 hero | points 3 links 0 objects 0",
                        "object resource_wood one | points 3 links 3 objects 0",
                        "object resource_gold three | points 3 links 3 objects 2",
                        "level after | points 4 links 5 objects 3 hero",
                    }));
    // The finish and step scripts are only stored by the load; neither appears among the calls.
    EXPECT_EQ(Field().GetFinishScript(), "done");
    EXPECT_EQ(Field().GetPoints()[2]->stepScript, "step");
}

// Everything the level's files say about the road, the objects and the special points.
std::string Describe(const CField& field) {
    // Turns the field into text so that two loads can be compared in one step and a failure shows
    // where they differ. A missing point is written as -1.
    std::ostringstream out;
    for (const SGamePoint* point : field.GetPoints()) {
        out << "p" << point->id << " " << point->position.x << "," << point->position.y << " t" << point->type << " s'"
            << point->stepScript << "' ->";
        for (size_t i = 0; i < point->neighbours.size(); ++i)
            out << " " << point->neighbours[i]->id << "(" << point->distances[i] << ")";
        out << "\n";
    }
    for (IFieldObject* object : field.GetObjects()) {
        const auto* widget = dynamic_cast<const TestFieldObject*>(object);
        out << object->GetResourceId() << " at " << (object->GetPoint() ? object->GetPoint()->id : -1) << " "
            << widget->GetPosition().x << "," << widget->GetPosition().y << " layer " << widget->GetLayer() << "\n";
    }
    auto id = [](const SGamePoint* point) { return point ? point->id : -1; };
    out << "house " << id(field.GetHousePoint()) << " hero " << id(field.GetMorvanePoint()) << " finish "
        << id(field.GetFinishPoint()) << "\n";
    return out.str();
}

TEST_F(LevelLoaderTest, TheEditorsOwnAttributesChangeNothing) {
    // The same level is written twice, the second time with the additional attributes on its
    // points and objects. The extra type, p1 and p2 on a point are names that have a meaning on
    // objects, so a loader that read them there would change the road.
    const auto level = [](bool editor) {
        const std::string point = editor ? "type='3' p1='2' p2='0' " : "";
        const std::string object = editor ? " ox='12' oy='-7' template='xml/templates/wood.xml'" : "";
        return Path(Point(0, 0, 0, {{1}}, point + "initS='house'") + Point(1, 80, 60, {{0}, {2}}, point + "stepS='s'") +
                        Point(2, 80, 0, {{1}}, point + "initS='finish'"),
                    "<object type='resource_wood' point='1' x='82' y='58'" + object +
                        "/><object type='resource_iron' p1='1' p2='2' percent='0.25' x='80' y='20'" + object + "/>",
                    "before_init='b' after_init='a'");
    };
    const auto plainErrors = LoadErrors(level(false));
    const std::string plain = Describe(Field());
    // The second load needs a new scene, or its points would have to be told apart from those of
    // the first.
    scene = NewScene();
    const auto editorErrors = LoadErrors(level(true));
    EXPECT_EQ(plainErrors, std::vector<std::string>{});
    EXPECT_EQ(editorErrors, std::vector<std::string>{});
    EXPECT_EQ(Describe(Field()), plain);
    // Two empty levels would be equal as well. This confirms that the road was really read, with
    // the finish's own type and not the 3 of the editor's attribute.
    EXPECT_NE(plain.find("p2 80,0 t5"), std::string::npos) << plain;
}

TEST_F(LevelLoaderTest, MissingOrBrokenFilesLeaveAnEmptyLevelAndTheLoadGoesOn) {
    testing::internal::CaptureStdout();
    // Nothing is stored for level 7, so both files are missing. The load reports each and still
    // reaches its closing time message.
    Field().LoadLevel(7, false);
    const std::string missing = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(AnyLineHas(ErrorLines(missing), "No such file - xml/levels/7/path.xml"));
    EXPECT_TRUE(AnyLineHas(ErrorLines(missing), "No such file - xml/levels/7/scene.xml"));
    EXPECT_NE(missing.find("Time to load level: "), std::string::npos);
    EXPECT_TRUE(Field().GetPoints().empty());
    // Without the files there are no scripts to run, but the reset that opens a load has taken
    // place.
    EXPECT_EQ(scripts.calls, std::vector<std::string>{"reset"});

    scene = NewScene();
    // The text breaks off inside the objects, after a complete point. The file is refused as a
    // whole, so that point must not turn up in the field.
    const auto broken = LoadErrors("<points><point id='0' x='1' y='2'/></points><objects><object type=");
    EXPECT_TRUE(AnyLineHas(broken, std::string(kPathFile) + ": cannot be read"));
    EXPECT_TRUE(Field().GetPoints().empty());
}

TEST_F(LevelLoaderTest, WithoutAFieldLayerTheSceneContainerHoldsTheLevel) {
    const auto errors = ErrorLines(Load(Path(Point(0, 0, 0), "<object type='resource_wood' point='0'/>"),
                                        "<screen><object type='container' name='back'/></screen>"));
    EXPECT_TRUE(AnyLineHas(errors, "has no field layer"));
    // The fallback keeps a parent for the objects: the pile is still loaded and hangs from the
    // scene container.
    EXPECT_EQ(Field().GetFieldLayer(), scene->GetSceneContainer());
    EXPECT_EQ(Object(0)->GetParent(), scene->GetSceneContainer());
}

}  // namespace
