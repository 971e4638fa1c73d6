// The sample levels as the game loads them, checked against what their files say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "SampleLevelTest.h"
#include "core/EngineServices.h"
#include "core/Localization.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/GamePoint.h"
#include "gameplay/PersonsPool.h"
#include "objects/BasePathObject.h"
#include "objects/FunicularBuilding.h"
#include "objects/MainBuilding.h"
#include "objects/Market.h"
#include "persons/Person.h"
#include "scripting/FunicularPoint.h"
#include "scripting/GameLuaHelper.h"
#include "ui/TextWidget.h"

using scripted_level::ErrorLines;
using QVX::Vector;

namespace {

class SampleLevelsTest : public scripted_level::SampleLevelTest {};

bool Lists(const SGamePoint* from, const SGamePoint* to) {
    return std::find(from->neighbours.begin(), from->neighbours.end(), to) != from->neighbours.end();
}

float Length(const SGamePoint* a, const SGamePoint* b) {
    return std::hypot(b->position.x - a->position.x, b->position.y - a->position.y);
}

// The point of the file whose init script makes that call.
int PointCalling(const pugi::xml_node& points, const std::string& call) {
    for (pugi::xml_node point : points.children("point"))
        if (std::string(point.attribute("initS").value()).find(call) != std::string::npos)
            return point.attribute("id").as_int();
    return -1;
}

TEST_F(SampleLevelsTest, LoadWithoutErrorsAndPutEverythingWhereTheFilesSay) {
    const struct {
        int id;
        size_t points;
        size_t piles;
        size_t onLinks;
    } levels[] = {{1, 12, 3, 1}, {2, 17, 9, 1}, {3, 46, 34, 0}, {4, 34, 17, 0}, {5, 35, 17, 0}, {6, 16, 8, 0},
                  {7, 14, 7, 1},  {8, 14, 7, 0},  {9, 21, 7, 0},  {10, 13, 6, 0}, {11, 18, 7, 0},  {12, 18, 7, 0},
                  {13, 21, 10, 0}, {14, 16, 9, 0}, {15, 80, 40, 7}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.id);
        if (level.id != levels[0].id) {
            scene = CSceneDuskmoor::Create();
            made.push_back(scene);
        }
        pugi::xml_document file;
        ASSERT_TRUE(file.load_file((kResources + "/xml/levels/" + std::to_string(level.id) + "/path.xml").c_str()));
        const pugi::xml_node filePoints = file.child("points");
        const pugi::xml_node fileObjects = file.child("objects");

        const std::string output = StartLevel(level.id);
        EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
        const CField& field = scene->GetField();
        const auto& points = field.GetPoints();
        // The file's points, one for each pile on a link, and the one beyond the finish.
        ASSERT_EQ(points.size(), level.points + level.onLinks + 1);

        // Piles on links, by the link they split, in file order.
        std::map<std::pair<int, int>, std::vector<const SGamePoint*>> chains;
        size_t k = 0;
        ASSERT_EQ(field.GetObjects().size(), level.piles);
        for (pugi::xml_node element : fileObjects.children("object")) {
            const IFieldObject* pile = field.GetObjects()[k++];
            const auto* widget = dynamic_cast<const CBasePathObject*>(pile);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(pile->GetResourceId(), element.attribute("type").value());
            EXPECT_EQ(widget->GetPosition(),
                      Vector(element.attribute("x").as_float(), element.attribute("y").as_float(), 0));
            EXPECT_EQ(widget->GetParent(), field.GetFieldLayer());
            ASSERT_NE(pile->GetPoint(), nullptr);
            if (element.attribute("point")) {
                EXPECT_EQ(pile->GetPoint(), points[element.attribute("point").as_int()]);
                continue;
            }
            const SGamePoint* a = points[element.attribute("p1").as_int()];
            const SGamePoint* b = points[element.attribute("p2").as_int()];
            const float percent = element.attribute("percent").as_float();
            EXPECT_GE(pile->GetPoint()->id, static_cast<int>(level.points));
            EXPECT_NEAR(pile->GetPoint()->position.x, a->position.x + (b->position.x - a->position.x) * percent, 1e-3);
            EXPECT_NEAR(pile->GetPoint()->position.y, a->position.y + (b->position.y - a->position.y) * percent, 1e-3);
            chains[{a->id, b->id}].push_back(pile->GetPoint());
        }
        size_t onLinks = 0;
        for (const auto& [link, chain] : chains) onLinks += chain.size();
        EXPECT_EQ(onLinks, level.onLinks);

        size_t index = 0;
        for (pugi::xml_node element : filePoints.children("point")) {
            const SGamePoint* point = points[index];
            EXPECT_EQ(point->id, static_cast<int>(index));
            EXPECT_EQ(point->position, Vector(element.attribute("x").as_float(), element.attribute("y").as_float(), 0));
            for (pugi::xml_node link : element.child("neighbours").children("neighbour")) {
                const SGamePoint* to = points[link.attribute("id").as_int()];
                const auto chain = chains.find({point->id, to->id});
                const auto back = chains.find({to->id, point->id});
                if (link.attribute("ignore").as_bool()) {
                    EXPECT_FALSE(Lists(point, to)) << point->id << " -> " << to->id;
                } else if (back != chains.end()) {
                    // The way back of a split link leads to the last pile's point.
                    EXPECT_TRUE(Lists(point, back->second.back()) && !Lists(point, to)) << point->id << " -> " << to->id;
                } else if (chain == chains.end()) {
                    EXPECT_TRUE(Lists(point, to)) << point->id << " -> " << to->id;
                } else {
                    // Split into point, the piles' points in file order, then the far end.
                    const SGamePoint* previous = point;
                    for (const SGamePoint* stop : chain->second) {
                        EXPECT_TRUE(Lists(previous, stop) && Lists(stop, previous)) << previous->id << " - " << stop->id;
                        previous = stop;
                    }
                    EXPECT_TRUE(Lists(previous, to) && Lists(to, previous)) << previous->id << " - " << to->id;
                    EXPECT_FALSE(Lists(point, to)) << point->id << " -> " << to->id;
                }
            }
            for (size_t i = 0; i < point->neighbours.size(); ++i)
                EXPECT_NEAR(point->distances[i], Length(point, point->neighbours[i]), 1e-3);
            ++index;
        }

        // Special points, from the points' init scripts.
        const int house = PointCalling(filePoints, "SetHousePoint");
        const int hero = PointCalling(filePoints, "SetMorvanePoint");
        const int finish = PointCalling(filePoints, "SetFinishPoint");
        ASSERT_TRUE(house >= 0 && hero >= 0 && finish >= 0);
        EXPECT_EQ(field.GetHousePoint(), points[house]);
        EXPECT_EQ(field.GetMorvanePoint(), points[hero]);
        EXPECT_EQ(points[finish]->type, SGamePoint::kFinish);
        const SGamePoint* beyond = field.GetFinishPoint();
        EXPECT_EQ(beyond, points.back());
        EXPECT_TRUE(Lists(beyond, points[finish]) && Lists(points[finish], beyond));
        for (const auto& [call, type] : {std::pair<const char*, int32_t>{"SetLadderPoint(this, false)", SGamePoint::kLadder},
                                         {"SetLadderPoint(this, true)", SGamePoint::kLadderUp},
                                         {"SetJumpPoint", SGamePoint::kJump}})
            if (const int p = PointCalling(filePoints, call); p >= 0) {
                EXPECT_EQ(points[p]->type, type) << call;
            }

        // Persons.
        ASSERT_EQ(field.GetWorkers().size(), 3u);
        for (IFieldPerson* worker : field.GetWorkers()) {
            EXPECT_EQ(worker->GetWidget()->GetParent(), field.GetFieldLayer());
            EXPECT_EQ(worker->GetWidget()->GetPosition(), points[house]->position);
        }
        IFieldPerson* morvane = field.GetMorvane();
        ASSERT_NE(morvane, nullptr);
        EXPECT_EQ(morvane->GetWidget()->GetParent(), field.GetFieldLayer());
        EXPECT_EQ(morvane->GetWidget()->GetPosition(), points[hero]->position);
        EXPECT_EQ(morvane->GetCurrentPointId(), hero);
    }
}
// The road's positions are measured from the canvas's upper left, like the scene's decorations;
// world coordinates have their origin in the canvas's middle. The order arrows share that frame.
TEST_F(SampleLevelsTest, RoadObjectsAndArrowsStandAtTheirPointsFromTheUpperLeft) {
    widget_test::CBaseWidget* root = widget_test::Probe::Create("root");
    made.push_back(root);
    root->SetSizeF(1024, 768, 0);
    for (int level : {1, 2, 3, 4, 5, 6, 15}) {
        SCOPED_TRACE(level);
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        root->AddChild(scene);
        StartLevel(level);
        const CField& field = scene->GetField();
        ASSERT_FALSE(field.GetObjects().empty());
        const auto* object = dynamic_cast<const CBasePathObject*>(field.GetObjects().front());
        ASSERT_NE(object, nullptr);
        const Vector at = object->GetPosition();
        const Vector world = object->GetGlobalTransform().GetWorldTransform().position;
        EXPECT_NEAR(world.x, at.x - 512, 1e-3);
        EXPECT_NEAR(world.y, at.y - 384, 1e-3);

        widget_test::CBaseWidget* arrow = widget_test::Probe::Create("arrow");
        scene->GetOrderMarkerLayer()->AddChild(arrow);
        arrow->SetPosition(at);
        const Vector arrowWorld = arrow->GetGlobalTransform().GetWorldTransform().position;
        EXPECT_NEAR(arrowWorld.x, world.x, 1e-3);
        EXPECT_NEAR(arrowWorld.y, world.y, 1e-3);
    }
}


TEST_F(SampleLevelsTest, Level15sScriptsRan) {
    StartLevel(15);
    testing::internal::CaptureStdout();
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(
        nullptr, "g_Array['before_win']() print(g_Array['level'], g_Array['won'])");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "15\ttrue\n");
}

// The terraces' scripts: the skin turned to night before the objects, the ladder's foot and top,
// the jump, and the terrace's goods on the upper field layer; the scarecrow field finishes by hand.
TEST_F(SampleLevelsTest, Level9sTerraceAndLevel10sManualFinish) {
    StartLevel(9);
    const CField& field = scene->GetField();
    EXPECT_EQ(field.GetSkin(), "night");
    std::vector<int> types;
    for (const SGamePoint* point : field.GetPoints())
        if (point->type != 0 && point->type != 1 && point->type != 5) types.push_back(point->type);
    EXPECT_EQ(types, (std::vector<int>{2, 3, 4}));
    int upper = 0;
    for (const IFieldObject* object : field.GetObjects()) {
        if (object->GetFieldLayer() != 1) continue;
        ++upper;
        EXPECT_LT(object->GetPoint()->position.y, 400.0f) << object->GetResourceId();
    }
    EXPECT_EQ(upper, 3);
    // The old track up the cliff (street point 3 to terrace point 9) is in the file, ignored.
    EXPECT_FALSE(Lists(field.GetPoints()[3], field.GetPoints()[9]));
    EXPECT_FALSE(scene->IsManualFinish());

    scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    StartLevel(10);
    EXPECT_TRUE(scene->IsManualFinish());
}

// The buildings level's scripts: both cable links name the funicular and their stations, the
// mended funicular has its wagons, the market takes the script's trades, and the home building
// starts one storey below its top for a worker to raise.
TEST_F(SampleLevelsTest, Level4sScriptsSetUpTheFunicularAndTheMarket) {
    const std::string output = StartLevel(4);
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    const CField& field = scene->GetField();
    const CFunicularBuilding* funicular = nullptr;
    const CMarket* market = nullptr;
    const CMainBuilding* home = nullptr;
    for (IFieldObject* object : field.GetObjects()) {
        if (!funicular) funicular = dynamic_cast<const CFunicularBuilding*>(object);
        if (!market) market = dynamic_cast<const CMarket*>(object);
        if (!home) home = dynamic_cast<const CMainBuilding*>(object);
    }
    ASSERT_TRUE(funicular && market && home);
    EXPECT_EQ(funicular->GetLevel(), 1);
    EXPECT_TRUE(funicular->AreWagonsReady());
    for (const char* name : {"lift_east", "lift_west"}) {
        SCOPED_TRACE(name);
        const CFunicularPoint* link = CGameLuaHelper::GetInstance()->GetFunicularPoint(name);
        ASSERT_TRUE(link->p1 && link->p2);
        EXPECT_EQ(link->building, funicular);
        // The stations are linked to each other, the lower one first; the wagon waits beside each.
        EXPECT_TRUE(std::find(link->p1->neighbours.begin(), link->p1->neighbours.end(), link->p2) !=
                    link->p1->neighbours.end());
        EXPECT_GT(link->p1->position.y, link->p2->position.y);
        EXPECT_EQ(link->p1Pos.y, link->p1->position.y);
        EXPECT_EQ(link->p2Pos.y, link->p2->position.y);
        EXPECT_FALSE(link->p1->stepScript.empty());
        EXPECT_FALSE(link->p2->stepScript.empty());
    }
    EXPECT_EQ(market->GetQueue(), (std::deque<int>{2, 0, 2, 0, 1, 0, 2, 0}));
    EXPECT_EQ(home->GetMaxLevel(), 2);
    EXPECT_EQ(home->GetLevel(), home->GetMaxLevel() - 1);
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->GetGoals().size(), 5u);
}

// The guarded level's scripts: the companion brought in at its clearing, the master at its house,
// the patrols' persons standing at their first points, the funicular's link and wagons, and the
// goals. Guards, mummies and walking NPCs are the persons of type 3.
TEST_F(SampleLevelsTest, Level5sScriptsMakeThePersonsAtTheirFirstPoints) {
    const std::string output = StartLevel(5);
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    const CField& field = scene->GetField();
    pugi::xml_document file;
    ASSERT_TRUE(file.load_file((kResources + "/xml/levels/5/path.xml").c_str()));
    const pugi::xml_node filePoints = file.child("points");
    auto named = [&](const std::string& name) {
        const int id = PointCalling(filePoints, "g_Array['" + name + "'] = this");
        return id >= 0 ? field.GetPoints()[static_cast<size_t>(id)] : nullptr;
    };

    IFieldPerson* frenky = field.GetFrenky();
    ASSERT_NE(frenky, nullptr);
    EXPECT_TRUE(frenky->IsActivated());
    EXPECT_EQ(frenky->GetCurrentPointId(), named("frenky_point")->id);
    IFieldPerson* master = field.GetMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->IsActivated());

    // The two guards, the mummy and the walking NPC where their patrols start, and the tower's guard.
    std::vector<Vector> patrols;
    for (widget_test::CBaseWidget* child : field.GetFieldLayer()->GetChildren())
        if (const auto* person = dynamic_cast<const CPerson*>(child); person && person->GetPersonType() == 3)
            patrols.push_back(person->GetPosition());
    EXPECT_EQ(patrols.size(), 5u);
    for (const char* first : {"north_near", "terrace_1", "terrace_0", "terrace_2"}) {
        SCOPED_TRACE(first);
        const SGamePoint* point = named(first);
        ASSERT_NE(point, nullptr);
        EXPECT_NE(std::find(patrols.begin(), patrols.end(), point->position), patrols.end());
    }

    const CFunicularPoint* lift = CGameLuaHelper::GetInstance()->GetFunicularPoint("lift");
    ASSERT_TRUE(lift->p1 && lift->p2 && lift->building);
    const auto* funicular = dynamic_cast<const CFunicularBuilding*>(lift->building);
    ASSERT_NE(funicular, nullptr);
    EXPECT_EQ(funicular->GetLevel(), 0);
    EXPECT_TRUE(funicular->AreWagonsReady());
    EXPECT_EQ(funicular->GetPoint(), lift->p1);
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->GetGoals().size(), 5u);
}

// The shrine's click script on a stand-in order queue that refuses some orders: a refused order
// is sent again by the next click, and after the fourth nothing more is sent.
TEST_F(SampleLevelsTest, Level2sShrineSendsTheHerosFourOrdersInTurn) {
    StartLevel(2);
    testing::internal::CaptureStdout();
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, R"(
        local queue, sent, answers = g_ActionManager, {}, {false, true, true, false, true, true}
        g_ActionManager = setmetatable({}, {__index = function(_, name)
            return function(_, object) sent[#sent + 1] = name .. '(' .. object .. ')' return table.remove(answers, 1) end
        end})
        for click = 1, 8 do g_Array['order_hero']('shrine') end
        g_ActionManager = queue
        print(table.concat(sent, ' '))
    )");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MorvaneCustomAction(shrine) MorvaneCustomAction(shrine) MorvaneCustomWithIdleAction(shrine) "
              "MorvaneSuper(shrine) MorvaneSuper(shrine) MorvaneHoover(shrine)\n");
}

}  // namespace

// The bonus bar's hover areas speak through the level's own info panel.
TEST_F(SampleLevelsTest, ABonusHoverAreaShowsItsMessageInTheInfoPanelAndLeavingHidesIt) {
    StartLevel(4);
    CGameBonusManager* bonuses = scene->GetBonusManager();
    CInfoPanel* panel = scene->GetInfoPanel();
    ASSERT_NE(bonuses, nullptr);
    ASSERT_NE(panel, nullptr);
    QVX::stratum::ui::CBaseWidget* area = bonuses->GetSlot(1).hoverArea;
    ASSERT_NE(area, nullptr);
    bonuses->OnBonusAreaEvent(area, QVX::stratum::ui::WidgetEvent_MouseEnter);
    EXPECT_TRUE(panel->IsShowRunning());
    for (int frame = 0; frame < 3; ++frame) Frame(scene, 0.05f);
    ASSERT_NE(panel->GetMessage(), nullptr);
    ASSERT_NE(QVX::SEngineServices::Get().strings, nullptr);
    EXPECT_EQ(panel->GetMessage()->GetText(), QVX::SEngineServices::Get().strings->GetText("info_panel_bonus_1"));
    bonuses->OnBonusAreaEvent(area, QVX::stratum::ui::WidgetEvent_MouseLeave);
    EXPECT_TRUE(panel->IsHideRunning());
}
