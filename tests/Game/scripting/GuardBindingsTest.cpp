// What level scripts reach of guards, mummies and walking NPCs: the facade's tables, the classes'
// rows, and many level loads with persons and pending vanishes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BindingsTestSupport.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "managers/WidgetRegistry.h"
#include "objects/MummyPathObject.h"
#include "objects/ObjectTypes.h"
#include "persons/Guard.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Worker.h"

using bindings_test::ScriptErrors;
using scripted_level::Lines;
using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::scripting::CScriptManager;

namespace {

class GuardBindingsTest : public bindings_test::BindingsTest {
protected:
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        auto files = std::make_unique<MemoryFileSystem>();
        memory = files.get();
        return files;
    }
    // The action manager and the helper are singletons that carry state from one test to the next,
    // so both are reset here and again in TearDown, there before the base class takes the scene
    // down. The road is made last, and the scripts below name its three points point0 to point2.
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        RegisterObjectTypes();
        CGameActionManager::GetInstance()->Reset();
        CGameLuaHelper::GetInstance()->ResetLevel();
        MakeRoad(3, 20.0f, true);
    }
    void TearDown() override {
        CGameActionManager::GetInstance()->Reset();
        CGameLuaHelper::GetInstance()->ResetLevel();
        ScriptedLevelTest::TearDown();
    }
    // A frame of the level's own persons, undrawn: the run's hero, workers and order arrows are
    // made once for the whole run and may hold the textures of a test that ran before.
    static void Step(CSceneDuskmoor* level, float dt) {
        CBaseWidget* layer = level->GetField().GetFieldLayer();
        // The loop runs over a copy because an Update may add or remove children, which would
        // invalidate iterators into the live list.
        const std::vector<CBaseWidget*> children = layer->GetChildren();
        for (CBaseWidget* child : children)
            if (!dynamic_cast<CMorvane*>(child) && !dynamic_cast<CWorker*>(child)) child->Update(dt);
        // Pending changes are applied only after the updates, and Flush comes last, so widgets
        // destroyed during the frame are gone before the next one.
        level->ApplyPendingChanges();
        widget_test::CWidgetRegistry::GetInstance().Flush();
    }
    MemoryFileSystem* memory = nullptr;
};

TEST_F(GuardBindingsTest, ScriptsPlaceNamedPersonsAndWalkThem) {
    // The first GetGuardian makes the guard and the second returns the same one, hence "true". Its
    // points are added as point2 with 2 and then point0 with 0, and the id printed after Run is 0,
    // so the point added first is not the one reported. CreateGuardian then puts a new guard under
    // the name, so the comparison with the old one prints "false".
    const std::string out = RunOn(nullptr,
                                  "local g = g_GameHelper:GetGuardian('north') "
                                  "print(g == g_GameHelper:GetGuardian('north')) "
                                  "g:AddPoint(point2, 0.5, 2) g:AddPoint(point0, 0.5, 0) g:Run() "
                                  "print(g:GetCurrentPointId()) "
                                  "local m = g_GameHelper:GetMummy('m') m:AddPoint(point0, 0, 0) "
                                  "m:AddPoint(point1, 0, 1) m:Run() print(m:GetPathObject():GetResourceId()) "
                                  "local n = g_GameHelper:GetWalkingNPC('cat') n:SetLayerOffset(7) "
                                  "n:AddPoint(point1, 1, 0) n:AddPoint(point2, 1, 1) n:Run() n:Deactivate() "
                                  "g_GameHelper:CreateGuardian('north') "
                                  "print(g == g_GameHelper:GetGuardian('north')) g:Deactivate()");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    std::vector<std::string> printed;
    // Run prints lines of its own, and other errors may be logged, so only what the script printed
    // is compared. Script errors have already been ruled out above.
    for (const std::string& line : Lines(out))
        if (line.rfind("ERROR", 0) != 0 && line.rfind("CGuard::Run", 0) != 0) printed.push_back(line);
    EXPECT_EQ(printed, (std::vector<std::string>{"true", "0", "mummy", "false"}));
    // Replacing the name does not remove the old guard: both are still children of the field
    // layer, even after Deactivate.
    int guards = 0;
    for (CBaseWidget* child : scene->GetField().GetFieldLayer()->GetChildren())
        guards += dynamic_cast<CGuard*>(child) ? 1 : 0;
    EXPECT_EQ(guards, 2) << "CreateGuardian twice leaves two guards";
}

TEST_F(GuardBindingsTest, NamesDoNotOutliveTheirLevel) {
    RunOn(nullptr, "g_GameHelper:CreateMummy('m') keep = g_GameHelper:GetMummy('m')");
    CMummy* first = CGameLuaHelper::GetInstance()->GetMummy("m");
    CGameLuaHelper::GetInstance()->ResetLevel();
    // The name is forgotten by the reset, so this call makes another mummy. The old pointer is
    // only compared, not followed.
    EXPECT_NE(CGameLuaHelper::GetInstance()->GetMummy("m"), first);
    // A person deleted during the level is made again under its name.
    CGuard* guard = CGameLuaHelper::GetInstance()->GetGuardian("g");
    // The guard is deleted by Flush, after which this pointer must not be used. The check below
    // asks only for a non-null result, because a new guard could be allocated at the same address.
    guard->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_NE(CGameLuaHelper::GetInstance()->GetGuardian("g"), nullptr);
}

TEST_F(GuardBindingsTest, WithoutALevelTheFacadeRaisesAScriptError) {
    // The scene is taken from the list first, so that no deleted pointer stays in it, and Flush
    // makes sure that no level is left when the script runs.
    made.erase(std::find(made.begin(), made.end(), scene));
    scene->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    const std::string out = RunOn(nullptr, "g_GameHelper:CreateGuardian('x')");
    ASSERT_EQ(ScriptErrors(out).size(), 1u) << out;
    EXPECT_NE(out.find("CreateGuardian: no level is being played"), std::string::npos) << out;
    // Looking a person up fails in the same way as creating one, since a lookup would have to make
    // the missing person.
    EXPECT_NE(RunOn(nullptr, "print(g_GameHelper:GetWalkingNPC('x'))").find("no level"), std::string::npos);
}

TEST_F(GuardBindingsTest, BadPatrolArgumentsAreReportedNotFatal) {
    // Nil and a point made by the script are both refused. The third call has a real point but
    // text for its second argument; it is reported too, yet the point is kept, which is why the
    // patrol ends with a count of 1. The script has to run on past each bad call to reach the last
    // one.
    const std::string out = RunOn(nullptr,
                                  "local g = g_GameHelper:GetGuardian('g') g:AddPoint(nil, 1, 0) "
                                  "g:AddPoint(SGamePoint(), 1, 0) g:AddPoint(point1, 'x', 0) g:Run() "
                                  "local n = g_GameHelper:GetWalkingNPC('n') n:SetSkin('') n:SetSkin('xml/none.xml')");
    EXPECT_NE(out.find("AddPoint without a point"), std::string::npos) << out;
    EXPECT_NE(out.find("no road point of the level"), std::string::npos) << out;
    EXPECT_NE(out.find("walks at 20"), std::string::npos) << out;
    EXPECT_EQ(CGameLuaHelper::GetInstance()->GetGuardian("g")->GetPatrol().GetCount(), 1u);
}

// Levels loaded one after another, each making guards, mummies and NPCs by script, with their
// vanishes still pending when the next level comes: nothing reaches a freed person.
TEST_F(GuardBindingsTest, ManyLevelReloadsWithPendingVanishes) {
    memory->files["xml/levels/3/scene.xml"] = "<screen><object type='container' tag='300'/></screen>";
    // Each point's script stores the point in g_Points for after_init to use. Point 0 also creates
    // the table, so its script must run before the others; that also replaces the points of the
    // previous round.
    memory->files["xml/levels/3/path.xml"] =
        "<points>"
        "<point id='0' x='0' y='0' initS='g_Points = {} g_Points[0] = this g_GameHelper:SetHousePoint(this)'>"
        "<neighbours><neighbour id='1'/></neighbours></point>"
        "<point id='1' x='20' y='0' initS='g_Points[1] = this'>"
        "<neighbours><neighbour id='0'/><neighbour id='2'/></neighbours></point>"
        "<point id='2' x='40' y='0' initS='g_Points[2] = this'><neighbours><neighbour id='1'/></neighbours></point>"
        "</points><objects/>"
        "<settings after_init=\""
        "for i = 1, 3 do "
        "local g = g_GameHelper:GetGuardian('g' .. i) g:AddPoint(g_Points[1], 0, 0) g:AddPoint(g_Points[2], 0, 1) "
        "g:Run() "
        "local m = g_GameHelper:GetMummy('m' .. i) m:AddPoint(g_Points[0], 0, 0) m:AddPoint(g_Points[2], 0, 1) "
        "m:Run() "
        "local n = g_GameHelper:GetWalkingNPC('n' .. i) n:AddPoint(g_Points[0], 0, 0) n:AddPoint(g_Points[1], 0, 1) "
        "n:Run() "
        "end\"/>";
    CGameLuaHelper* helper = CGameLuaHelper::GetInstance();
    size_t liveBefore = 0;
    for (int round = 0; round < 12; ++round) {
        // This level is not put in the made list; the round destroys it itself below.
        CSceneDuskmoor* level = CSceneDuskmoor::Create();
        level->SetLevelId(3);
        level->SetWaitingForStart(false);
        testing::internal::CaptureStdout();
        level->GetField().LoadLevel(3, false);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ScriptErrors(out).empty()) << out;
        level->GetField().ActivateFrenkyFast(level->GetField().GetPoints()[0]);
        // Five frames of 0.05 give the persons a quarter of a second of walking before they are
        // told to vanish.
        for (int f = 0; f < 5; ++f) Step(level, 0.05f);
        testing::internal::CaptureStdout();
        for (int i = 1; i <= 3; ++i) {
            CGuard* guard = helper->GetGuardian("g" + std::to_string(i));
            // The parent shows that the name leads to a guard of the current level and not to one
            // of an earlier round.
            ASSERT_EQ(guard->GetParent(), level->GetField().GetFieldLayer());
            // The order on the post is queued before its guard disappears, so an action is still
            // pending on it while the guard vanishes.
            if (IFieldObject* post = guard->GetPost()) CGameActionManager::GetInstance()->AddAction(post, 15, 2);
            guard->Disappear();
            helper->GetMummy("m" + std::to_string(i))->Disappear();
            // Only the second NPC is deactivated, so the level is left with some NPCs vanishing
            // and others still walking.
            if (i == 2) helper->GetWalkingNPC("n" + std::to_string(i))->Deactivate();
            // Every other round the companion is already on its way to the first post.
            if (i == 1 && round % 2) CGameActionManager::GetInstance()->Update(0.016f);
        }
        testing::internal::GetCapturedStdout();
        // Half of the rounds leave before the vanishes end, half in the middle of them.
        Step(level, round % 2 ? 0.15f : 0.0f);
        // The manager is reset only after the level has been deleted, so its orders are still held
        // while their targets go away.
        level->Destroy();
        widget_test::CWidgetRegistry::GetInstance().Flush();
        CGameActionManager::GetInstance()->Reset();
        const size_t live = widget_test::CWidgetRegistry::GetInstance().GetLiveCount();
        // The baseline is taken at round 3 rather than at the start, so that widgets made once for
        // the whole run are already counted.
        if (round == 3) liveBefore = live;
        if (round == 11) {
            // Eight rounds lie between the two counts, so the limit allows one extra widget a
            // round on average. Each level makes nine persons, so leaving even one of the three
            // kinds behind would add 24 and fail. Both rounds are odd and so end in the same way.
            EXPECT_LE(live, liveBefore + 8) << "levels leave nothing behind";
        }
    }
}

}  // namespace
