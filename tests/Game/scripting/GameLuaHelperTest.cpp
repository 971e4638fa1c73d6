/*
 * Checks the script helper singleton from both sides: Lua snippets call it, and the tests read the
 * changed points, persons and globals back in C++. Most snippets go through RunOn, whose captured
 * output is split into plain lines or error lines, so a refused call can be told from a quiet one.
 * The tests work on the fixture's scene and one shared script state, so a test that keeps a point
 * in a global drops it again, and one that destroys the scene first takes it out of the made list.
 * The last test loads a whole level from files held in memory and compares the order in which its
 * scripts print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelScripts.h"
#include "objects/BasePathObject.h"
#include "persons/Person.h"

using scripted_level::ErrorLines;
using scripted_level::Lines;
using QVX::Vector;

namespace {

// A path object whose element gives only its init script.
class ScriptedPathObject : public CBasePathObject {
public:
    static ScriptedPathObject* Create() { return CreateWidget<ScriptedPathObject>(); }
    // A missing init attribute gives an empty script, since pugixml returns an empty string for
    // it.
    void LoadFromNode(const pugi::xml_node& node) override { SetInitScript(node.attribute("init").value()); }

private:
    // CreateWidget reaches the private constructor through this friendship.
    friend class QVX::stratum::ui::CBaseWidget;
    ScriptedPathObject() = default;
};

class GameLuaHelperTest : public scripted_level::ScriptedLevelTest {
protected:
    // Ownership goes to the caller while the fixture keeps a raw pointer, so a test can still add
    // files after the file system has been handed over.
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        auto files = std::make_unique<MemoryFileSystem>();
        memory = files.get();
        return files;
    }
    MemoryFileSystem* memory = nullptr;
};

TEST_F(GameLuaHelperTest, IsTheInstalledLevelScriptRunnerAndTheScriptsHelper) {
    EXPECT_EQ(ILevelScripts::GetInstalled(), CGameLuaHelper::GetInstance());
    SGamePoint* point = scene->GetField().AddPoint(Vector(1, 2, 0));
    // The script gets the helper by calling its class instead of using g_GameHelper; the changed
    // type below shows that it acts on the same field.
    EXPECT_TRUE(ErrorLines(RunOn(point, "CGameLuaHelper():SetJumpPoint(this)")).empty());
    EXPECT_EQ(point->type, SGamePoint::kJump);
}

TEST_F(GameLuaHelperTest, PointCallsSetTypesAndSpecialPoints) {
    CField& field = scene->GetField();
    // The order of the cases matters: each adds one point, and the checks after the loop read the
    // last three back as points 3, 4 and 5. The house and Morvane calls leave the type plain,
    // because the field records those points rather than the point itself.
    const struct {
        const char* script;
        int32_t type;
    } cases[] = {{"g_GameHelper:SetLadderPoint(this, false)", SGamePoint::kLadder},
                 {"g_GameHelper:SetLadderPoint(this, true)", SGamePoint::kLadderUp},
                 {"g_GameHelper:SetJumpPoint(this)", SGamePoint::kJump},
                 {"g_GameHelper:SetFinishPoint(this)", SGamePoint::kFinish},
                 {"g_GameHelper:SetHousePoint(this)", SGamePoint::kPlain},
                 {"g_GameHelper:SetMorvanePoint(this)", SGamePoint::kPlain}};
    for (const auto& c : cases) {
        // A fresh point for each case keeps one case's type from leaking into the next. They all
        // share a position, so only the pointers tell them apart.
        SGamePoint* point = field.AddPoint(Vector(1, 2, 0));
        EXPECT_TRUE(ErrorLines(RunOn(point, c.script)).empty()) << c.script;
        EXPECT_EQ(point->type, c.type) << c.script;
    }
    const auto& points = field.GetPoints();
    EXPECT_EQ(field.GetFinishPoint(), points[3]);
    EXPECT_EQ(field.GetHousePoint(), points[4]);
    EXPECT_EQ(field.GetMorvanePoint(), points[5]);
}

TEST_F(GameLuaHelperTest, APointThatIsNoRoadPointIsAScriptErrorAndChangesNothing) {
    CField& field = scene->GetField();
    SGamePoint* point = field.AddPoint(Vector(1, 2, 0));
    // A second field gives a point that is alive and valid but not on the level's road, which a
    // mere null check would let through.
    CField other;
    SGamePoint* foreign = other.AddPoint(Vector(5, 5, 0));
    // The first member is what the script sees as this. The cases cover a point made by the
    // script, nil, a point of another field and a widget passed where a point is expected.
    const struct {
        SGamePoint* self;
        const char* script;
    } cases[] = {{point, "g_GameHelper:SetHousePoint(SGamePoint())"},
                 {point, "g_GameHelper:SetFinishPoint(nil)"},
                 {foreign, "g_GameHelper:SetMorvanePoint(this)"},
                 {foreign, "g_GameHelper:SetFinishPoint(this)"},
                 {point, "g_GameHelper:SetJumpPoint(g_SceneContainer)"},
                 {point, "g_GameHelper:SetLadderPoint(nil, true)"}};
    for (const auto& c : cases) {
        const auto errors = ErrorLines(RunOn(c.self, c.script));
        // Exactly one error is required, which also guards the access to errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.script;
        EXPECT_NE(errors[0].find("ERROR: LUA:: -> "), std::string::npos) << errors[0];
    }
    EXPECT_EQ(field.GetHousePoint(), nullptr);
    EXPECT_EQ(field.GetMorvanePoint(), nullptr);
    EXPECT_EQ(field.GetFinishPoint(), nullptr);
    EXPECT_EQ(foreign->type, SGamePoint::kPlain);
}

TEST_F(GameLuaHelperTest, APointKeptByAScriptIsDeadOnceTheFieldClearedIt) {
    CField& field = scene->GetField();
    SGamePoint* point = field.AddPoint(Vector(1, 2, 0));
    // A Lua global outlives the run that sets it, so the script still holds the point after the
    // field is cleared.
    RunOn(point, "kept = this");
    field.Clear();
    // The binder sees the point gone: the call is refused instead of writing freed memory.
    const std::string output = RunOn(nullptr, "print(kept) g_GameHelper:SetJumpPoint(kept)");
    const auto errors = ErrorLines(output);
    ASSERT_EQ(errors.size(), 1u) << output;
    EXPECT_NE(errors[0].find("ERROR: LUA:: -> "), std::string::npos) << errors[0];
    // The script state outlives this test, so the dead point must not stay in a global.
    RunOn(nullptr, "kept = nil");
}

TEST_F(GameLuaHelperTest, StepScriptsSeeThePersonAsItsOwnClassOrAsAWidget) {
    EXPECT_EQ(IPersonScripts::GetInstalled(), CGameLuaHelper::GetInstance());
    CPerson* person = CPerson::Create();
    made.push_back(person);
    person->SetFieldLayer(1);
    person->SetTag(77);
    // The flag chooses the class under which the script sees this; the output is captured around
    // the call because print writes to stdout.
    const auto run = [&](bool asPerson, const char* text) {
        testing::internal::CaptureStdout();
        CGameLuaHelper::GetInstance()->RunStepScript(person, asPerson, text);
        return testing::internal::GetCapturedStdout();
    };
    // The person starts on layer 1 with tag 77, so after the switch from 1 to 0 the script prints
    // 0 and 77 with a tab between them. The notice of the switch is part of the exact match.
    EXPECT_EQ(run(true, "this:SwitchFieldLayer(1, 0) print(this:GetFieldLayer(), this:GetTag())"),
              "Changing field layer!\n0\t77\n");
    EXPECT_EQ(run(false, "print(this:GetTag())"), "77\n");
}

TEST_F(GameLuaHelperTest, ScriptsMakePersonsWithTheirConstructor) {
    // The script destroys the person itself, since no C++ pointer to it is kept here.
    EXPECT_EQ(Lines(RunOn(nullptr, "local p = CPerson() p:SetFieldLayer(1) print(p:GetFieldLayer()) p:Destroy()")),
              std::vector<std::string>{"1"});
}

TEST_F(GameLuaHelperTest, ResetLevelPointsTheGlobalsAtTheSceneAndEmptiesGArray) {
    SGamePoint* point = scene->GetField().AddPoint(Vector(1, 2, 0));
    RunOn(point, "g_Array['x'] = 1");
    CGameLuaHelper::GetInstance()->ResetLevel();
    EXPECT_EQ(Lines(RunOn(point, "print(g_SceneContainer:GetTag(), g_UpdateContainer:GetTag(), "
                                 "g_BlockedUpdateContainer:GetTag(), g_Array['x'])")),
              std::vector<std::string>{"300\t307\t309\tnil"});

    // The scene has to leave the list before it is destroyed, or a deleted pointer would stay in
    // it. It must be in the list, because erasing the end iterator is undefined. Flush then
    // completes the deletion, so the second ResetLevel finds no scene and the globals become nil.
    made.erase(std::find(made.begin(), made.end(), scene));
    scene->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    CGameLuaHelper::GetInstance()->ResetLevel();
    EXPECT_EQ(Lines(RunOn(nullptr, "print(g_SceneContainer, g_UpdateContainer, g_BlockedUpdateContainer)")),
              std::vector<std::string>{"nil\tnil\tnil"});
}

TEST_F(GameLuaHelperTest, LevelScriptsRunInOrderWithTheirThis) {
    // The loader can make this type only once it is registered, so this comes before LoadLevel.
    CPathObjectFactory::GetInstance().Register("resource_box", [] { return ScriptedPathObject::Create(); });
    memory->files["xml/levels/3/scene.xml"] = "<screen><object type='container' tag='300'/></screen>";
    memory->files["xml/levels/3/path.xml"] =
        "<points>"
        "<point id='0' x='0' y='0' initS=\"print('initS 0') g_GameHelper:SetHousePoint(this)\">"
        "<neighbours><neighbour id='1'/></neighbours></point>"
        "<point id='1' x='10' y='0' initS=\"print('initS 1')\"><neighbours><neighbour id='2'/></neighbours></point>"
        "<point id='2' x='20' y='0' initS=\"g_GameHelper:SetLadderPoint(this, true) print('initS 2')\"/>"
        "</points><objects>"
        "<object type='resource_wood' point='1' init=\"print('init wood')\"/>"
        "<object type='resource_box' init=\"this:SetResourceId('box') print('init ' .. this:GetResourceId())\"/>"
        "</objects>"
        "<settings before_init=\"print('before_init', #g_Array)\" after_init=\"print('after_init')\"/>";
    std::vector<std::string> order;
    for (const std::string& line : Lines(LoadLevel(3)))
        // The objects' and persons' looks are not in the test's files.
        if (line.rfind("Time to load", 0) != 0 && line.rfind("ERROR: ", 0) != 0) order.push_back(line);
    // The expected order is before_init, the points, the objects in file order, then after_init.
    // The 0 shows that g_Array is already an empty table when before_init runs, and "init box"
    // that the object's script reads back the id it has just set.
    EXPECT_EQ(order, (std::vector<std::string>{"before_init\t0", "initS 0", "initS 1", "initS 2", "init wood",
                                               "init box", "after_init"}));
    const CField& field = scene->GetField();
    EXPECT_EQ(field.GetHousePoint(), field.GetPoints()[0]);
    EXPECT_EQ(field.GetPoints()[2]->type, SGamePoint::kLadderUp);
    EXPECT_EQ(field.GetObjects()[1]->GetResourceId(), "box");
}

}  // namespace
