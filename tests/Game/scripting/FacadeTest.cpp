// What level scripts reach through g_GameHelper: the method table, the per-level globals and
// their lifetime, the named tables, the profile and HUD forwards, and the g_Array callbacks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingsTestSupport.h"
#include "core/BasePlayer.h"
#include "gameplay/ArrayCallbacks.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameResources.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/TutorialWindow.h"
#include "objects/BasePathObject.h"
#include "objects/FunicularBuilding.h"
#include "persons/Person.h"
#include "ui/ImageWidget.h"

using bindings_test::ScriptErrors;
using scripted_level::Lines;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

namespace {

// The facade's methods in their binding order.
const char* const kFacadeMethods[] = {
    "RegisterObject",   "SetHousePoint",        "SetMorvanePoint",    "SetFinishPoint",
    "Finish",           "SetManualFinish",      "GetSceneContainer",  "SetJumpPoint",
    "SetLadderPoint",   "InitResources",        "SetSkin",            "ToMarket",
    "ToMorvane",        "ToIfrit",              "ToScripted",         "ToSearchPlace",
    "ToMainBuilding",   "CreateGuardian",       "GetGuardian",        "CreateMummy",
    "GetMummy",         "AddFoundCat",          "AddFoundPrincessPicture", "AddFoundShoe",
    "SetWorkersSkin",   "CreateFunicularPoint", "GetFunicularPoint",  "InitFuniculars",
    "CreateWalkingNPC", "GetWalkingNPC",        "GetMorvane",         "ChangeMorvaneSkin",
    "ProgressTrophy",   "ActivateBooster",      "UnwearBooster",      "WearBooster",
    "RunComics",        "ShowTutorial",         "HideCurrentTutorial", "ActivateFrenky",
    "ActivateFrenkyFast", "ShowTutorialWithNext", "HideTutorial",     "StartFunicular",
    "UnlockCraft",      "IsRelaxedMode"};

// A profile that records what the facade forwards to it.
class RecordingProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string& id, int amount) override { calls.push_back(id + "+" + std::to_string(amount)); }
    int GetMode() override { return mode; }
    void AddFoundCat(const std::string& id) override { calls.push_back("cat " + id); }
    void AddFoundPrincessPicture(const std::string& id) override { calls.push_back("picture " + id); }
    void AddFoundShoe(const std::string& id) override { calls.push_back("shoe " + id); }
    int mode = IGameProfile::kNormalMode;
    std::vector<std::string> calls;
};

class FacadeTest : public bindings_test::BindingsTest {
protected:
    void SetUp() override {
        BindingsTest::SetUp();
        // Comes after the base set-up: the reset makes the level globals, such as
        // g_SceneContainer, name the scene being played, so that scene has to exist first.
        CGameLuaHelper::GetInstance()->ResetLevel();
    }
    // The helper, the tutorial window and the front-end hooks are shared between tests, so what
    // one leaves would reach the next. The hooks must go because a test may install a lambda that
    // captures its own local variables.
    void TearDown() override {
        SFrontEndWindows::Clear();
        CTutorialWindow::GetInstance()->ResetForLevel();
        CGameLuaHelper::GetInstance()->ResetLevel();
        BindingsTest::TearDown();
    }
    // Ends the scene in mid-test. It leaves `made` first, so that list keeps no pointer to a
    // destroyed widget. `scene` is null afterwards, so this can be called once per test: erase
    // needs an element that is present.
    void LeaveLevel() {
        made.erase(std::find(made.begin(), made.end(), scene));
        scene->Destroy();
        widget_test::CWidgetRegistry::GetInstance().Flush();
        scene = nullptr;
    }
    // Returns the error line when there is exactly one. With none or several it returns a marker
    // and the whole output, so callers can search the result in either case.
    static std::string OneError(const std::string& out) {
        const auto errors = ScriptErrors(out);
        return errors.size() == 1 ? errors[0] : "not one error: " + out;
    }
};

// An unbound name would print "nil" instead of "function". The dot call puts 'x' where a colon
// call passes g_GameHelper itself, and the binding has to refuse it with a script error.
TEST_F(FacadeTest, EveryMethodIsBoundAndRefusesAnObjectThatIsNotTheFacade) {
    for (const char* name : kFacadeMethods) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Lines(Run(std::string("print(type(g_GameHelper.") + name + "))")), std::vector<std::string>{"function"});
        // The dot call: the string is taken as the object.
        EXPECT_NE(OneError(Run(std::string("g_GameHelper.") + name + "('x')")).find("Invalid object for this method"),
                  std::string::npos);
    }
    EXPECT_NE(OneError(Run("g_GameHelper.SetSkin('x')")).find("Invalid object for this method"), std::string::npos);
}

TEST_F(FacadeTest, WithoutALevelEveryMethodThatNeedsOneFailsNamingIt) {
    LeaveLevel();
    const char* const calls[] = {"Finish()", "SetManualFinish()", "GetSceneContainer()", "InitResources(1, 2, 3, 4, 5)",
                                 "SetSkin('x')", "CreateGuardian('g')", "GetMummy('m')", "SetWorkersSkin('x')",
                                 "CreateWalkingNPC('n')", "ActivateBooster('ring')", "WearBooster('ring')",
                                 "UnwearBooster('ring')", "RunComics('intro')", "ShowTutorial(1, nil)",
                                 "HideCurrentTutorial()", "ShowTutorialWithNext(1, nil, 2)", "HideTutorial()",
                                 "UnlockCraft(0, 1)", "SetHousePoint(SGamePoint())", "ActivateFrenky(SGamePoint())"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // Cuts the call at its opening bracket: "SetSkin('x')" gives "SetSkin", so the text looked
        // for is "SetSkin: no level is being played".
        const std::string method = std::string(call).substr(0, std::string(call).find('('));
        EXPECT_NE(OneError(Run(std::string("g_GameHelper:") + call)).find(method + ": no level is being played"),
                  std::string::npos);
    }
}

// The road is made for its globals: point0 must be a real point, or the calls that pass it would
// only repeat the nil case.
TEST_F(FacadeTest, NilOrWrongKindArgumentsAreScriptErrors) {
    MakeRoad(2, 10.0f, false);
    const char* const calls[] = {"RegisterObject('a', nil)",        "RegisterObject('a', point0)",
                                 "SetFinishPoint(g_SceneContainer)", "SetJumpPoint(nil)",
                                 "ActivateFrenkyFast(g_Tasks)",     "StartFunicular(point0)",
                                 "InitFuniculars(g_SceneContainer)"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        EXPECT_EQ(ScriptErrors(Run(std::string("g_GameHelper:") + call)).size(), 1u);
    }
    EXPECT_EQ(CGameLuaHelper::GetInstance()->GetRegisteredObject("a"), nullptr);
}

// The conversion answers nil instead of raising an error, so a script can test the result. Both
// objects are published as plain widgets, which leaves it to the conversion to find their kind;
// the worker shows that being a person is not enough.
TEST_F(FacadeTest, ToMorvaneIsNilForAnObjectOrAPersonOfAnotherType) {
    CBasePathObject* object = Keep(CBasePathObject::Create());
    CPerson* worker = Keep(CPerson::Create());
    CScriptManager::GetInstance().SetGlobal<CBaseWidget>("object", object);
    CScriptManager::GetInstance().SetGlobal<CBaseWidget>("worker", worker);
    const std::string out =
        Run("print(g_GameHelper:ToMorvane(object), g_GameHelper:ToMorvane(worker), g_GameHelper:ToMorvane(nil))");
    EXPECT_EQ(Lines(out), std::vector<std::string>{"nil\tnil\tnil"}) << out;
}

TEST_F(FacadeTest, RegisteredObjectsAreFoundByNameUntilTheNextLevelOrTheirEnd) {
    CBasePathObject* first = Keep(CBasePathObject::Create());
    CBasePathObject* second = Keep(CBasePathObject::Create());
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("first", first);
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("second", second);
    CGameLuaHelper* helper = CGameLuaHelper::GetInstance();
    // Registering a name again replaces its object, and one object may have several names:
    // afterwards "tutorial" gives `second` while "other" gives `first`.
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:RegisterObject('tutorial', first) "
                                 "g_GameHelper:RegisterObject('tutorial', second) "
                                 "g_GameHelper:RegisterObject('other', first)"))
                    .empty());
    EXPECT_EQ(helper->GetRegisteredObject("tutorial"), second);
    EXPECT_EQ(ILevelScripts::GetInstalled()->FindRegisteredWidget("other"), first);
    EXPECT_EQ(helper->GetRegisteredObject("missing"), nullptr);
    EXPECT_EQ(helper->GetRegisteredObject("missing"), nullptr) << "a look-up adds nothing";

    first->Destroy();
    made.erase(std::find(made.begin(), made.end(), first));
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(helper->FindRegisteredWidget("other"), nullptr);
    // `second` is still alive here, so the null that follows comes from the reset and not from the
    // object's end.
    helper->ResetLevel();
    EXPECT_EQ(helper->GetRegisteredObject("tutorial"), nullptr);
}

// The global names must read nil, and copies a script made earlier must fail when used, since a
// Lua variable such as `kept` is not cleared along with the global it was copied from.
TEST_F(FacadeTest, LeavingTheLevelSetsItsGlobalsToNilAndKeptReferencesFail) {
    Run("kept = g_SceneContainer keptInventory = g_Inventory g_Array.x = 1");
    Run("g_GameHelper:CreateFunicularPoint('link')");
    LeaveLevel();
    EXPECT_EQ(Lines(Run("print(g_ActionManager, g_Tasks, g_DialogWindow, g_UpdateContainer, "
                        "g_BlockedUpdateContainer, g_Inventory, g_SceneContainer, g_Array)")),
              std::vector<std::string>{"nil\tnil\tnil\tnil\tnil\tnil\tnil\tnil"});
    for (const char* use : {"kept:GetTag()", "keptInventory:AddItem('x', 1)"}) {
        SCOPED_TRACE(use);
        EXPECT_NE(OneError(Run(use)).find("Invalid object for this method"), std::string::npos);
    }
    EXPECT_EQ(Lines(Run("print(g_GameHelper:GetFunicularPoint('link').p1)")), std::vector<std::string>{"nil"});
    Run("kept, keptInventory = nil, nil");
}

// A scene's end must clear the globals only if they belong to that scene. The second scene is
// current, but the level reset was not run for it, so being current must not decide.
TEST_F(FacadeTest, AnotherScenesEndLeavesTheGlobalsOfTheLevelBeingPlayed) {
    CSceneDuskmoor* other = Keep(CSceneDuskmoor::Create());
    CSceneDuskmoor::GetCurrent();
    made.erase(std::find(made.begin(), made.end(), other));
    other->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    // `other` became current when it was made; the globals still name the scene reset for.
    EXPECT_EQ(Lines(Run("print(g_SceneContainer ~= nil, type(g_Array))")), std::vector<std::string>{"true\ttable"});
}

// Without the Clear this record would match: it has a building and its p1 is the point the person
// stands on. With both ends gone it has to be passed over, with no error and the person not held.
TEST_F(FacadeTest, AFunicularRecordWhoseRoadWasClearedNeverMatches) {
    CField& road = MakeRoad(3, 10.0f, false);
    CPerson* person = Keep(CPerson::Create());
    road.GetFieldLayer()->AddChild(person);
    person->PlaceAtPoint(1);
    CScriptManager::GetInstance().SetGlobal<CPerson>("person", person);
    CFunicularBuilding* funicular = Keep(CFunicularBuilding::Create());
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("funicular", funicular);
    Run("local l = g_GameHelper:GetFunicularPoint('l') l.building = funicular l.p1 = point1 l.p2 = point2");
    road.Clear();
    // The record still names the freed points: they are found gone, not read.
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:StartFunicular(person)")).empty());
    EXPECT_FALSE(person->IsHeld());
}

// The start positions all differ, so the wagon's place tells which record and which end were used:
// (4, 40) is the first end of "a", (5, 50) its second, and (8, 8) the end of "b" at point 1. "b"
// is made first, so the order of making can't give the right answer by chance.
TEST_F(FacadeTest, AFunicularRecordWithBothEndsAtOnePointRidesFromTheFirstPosition) {
    CField& road = MakeRoad(3, 10.0f, false);
    CPerson* person = Keep(CPerson::Create());
    road.GetFieldLayer()->AddChild(person);
    person->PlaceAtPoint(1);
    person->SetPath({1, 2});
    CFunicularBuilding* funicular = Keep(CFunicularBuilding::Create());
    funicular->LoadVisuals(pugi::xml_node());
    CScriptManager::GetInstance().SetGlobal<CPerson>("person", person);
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("funicular", funicular);
    // "a" sorts before "b": its record decides although "b" also ends at the person's point.
    const std::string out = Run(
        "local b = g_GameHelper:GetFunicularPoint('b') b.building = funicular b.p1 = point2 b.p2 = point1 "
        "b.p1Pos = Vector(9, 9) b.p2Pos = Vector(8, 8) "
        "local a = g_GameHelper:GetFunicularPoint('a') a.building = funicular a.p1 = point1 a.p2 = point1 "
        "a.p1Pos = Vector(4, 40) a.p2Pos = Vector(5, 50) g_GameHelper:StartFunicular(person)");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    const CFunicularBuilding::SFunicularWagon* busy = nullptr;
    for (const auto& wagon : funicular->GetWagons())
        if (!wagon.free) busy = &wagon;
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->image->GetPosition().x, 4.0f);
    EXPECT_EQ(busy->image->GetPosition().y, 40.0f);
}

// With an empty player list the index is -1 and calls go to the default profile. SetPlayers takes
// ownership of it, so the raw pointer taken beforehand is how the test still reaches it.
TEST_F(FacadeTest, ProfileCallsGoToTheDefaultProfileWhileNoPlayerIsCurrent) {
    auto owned = std::make_unique<RecordingProfile>();
    RecordingProfile* profile = owned.get();
    m_app.GetPlayers().SetPlayers({}, std::move(owned));
    ASSERT_EQ(m_app.GetPlayers().GetCurrentIndex(), -1);
    EXPECT_EQ(Lines(Run("print(g_GameHelper:IsRelaxedMode())")), std::vector<std::string>{"false"});
    profile->mode = IGameProfile::kRelaxedMode;
    EXPECT_EQ(Lines(Run("print(g_GameHelper:IsRelaxedMode())")), std::vector<std::string>{"true"});
    // ProgressTrophy is given a Lua number, but the profile counts in whole steps: 2.6 has to
    // arrive as 3, where cutting off the fraction would give 2.
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:AddFoundCat('c1') g_GameHelper:AddFoundPrincessPicture('p2') "
                                 "g_GameHelper:AddFoundShoe('s3') g_GameHelper:ProgressTrophy('trophy_5', 2.6)"))
                    .empty());
    EXPECT_EQ(profile->calls, (std::vector<std::string>{"cat c1", "picture p2", "shoe s3", "trophy_5+3"}));
}

// The two ways to show a step differ in what they leave as the next one: ShowTutorialWithNext(4,
// target, 5) stores 5, and ShowTutorial(6, nil) must set it back to -1, or the 5 would carry over
// from the step before.
TEST_F(FacadeTest, TutorialCallsReachTheTutorialWindow) {
    CBasePathObject* target = Keep(CBasePathObject::Create());
    CScriptManager::GetInstance().SetGlobal<CBaseWidget>("target", target);
    CTutorialWindow* tutorial = CTutorialWindow::GetInstance();
    // The steps' widgets, as the tutorial layout would hold them.
    for (int step : {4, 6}) {
        CBaseWidget* widget = CBaseWidget::Create();
        widget->SetTag(step);
        tutorial->AddChild(widget);
    }
    Run("g_GameHelper:ShowTutorialWithNext(4, target, 5)");
    EXPECT_EQ(tutorial->GetCurrentStep(), 4);
    EXPECT_EQ(tutorial->GetNextStep(), 5);
    EXPECT_EQ(tutorial->GetTarget(), target);
    Run("g_GameHelper:ShowTutorial(6, nil)");
    EXPECT_EQ(tutorial->GetCurrentStep(), 6);
    EXPECT_EQ(tutorial->GetNextStep(), -1);
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:HideCurrentTutorial()")).empty());
    Run("g_GameHelper:HideTutorial()");
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
}

// The front end supplies the comic through createComics, and each way that can go wrong has its
// own script error: no function installed, and a function that returns null, which the name
// "broken" brings about.
TEST_F(FacadeTest, RunComicsPutsTheFrontEndsComicOverTheScene) {
    EXPECT_NE(OneError(Run("g_GameHelper:RunComics('intro')")).find("RunComics: no comics player"), std::string::npos);
    std::string asked;
    SFrontEndWindows::Get().createComics = [&asked](const std::string& name) -> CBaseWidget* {
        asked = name;
        return name == "broken" ? nullptr : CBaseWidget::Create();
    };
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:RunComics('intro')")).empty());
    EXPECT_EQ(asked, "intro");
    scene->ApplyPendingChanges();
    CBaseWidget* comics = scene->GetChildren().empty() ? nullptr : scene->GetChildren().back();
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->GetLayer(), 1410065407);
    EXPECT_EQ(comics->GetParent(), scene);
    EXPECT_NE(OneError(Run("g_GameHelper:RunComics('broken')")).find("could not be made"), std::string::npos);
}

TEST_F(FacadeTest, SkinAndSceneContainerComeFromTheScene) {
    EXPECT_EQ(Lines(Run("g_GameHelper:SetSkin('desert') print(g_GameHelper:GetSceneContainer():GetTag())")),
              std::vector<std::string>{"300"});
    EXPECT_EQ(scene->GetField().GetSkin(), "desert");
}

// ---- the g_Array callbacks ----

TEST_F(FacadeTest, TheStoneCounterCallsItsFunctionWithTheNewTotal) {
    Run("g_Array['stone_collected'] = function(total) print('stone', total, type(total)) end");
    // The third amount is the stone, so 20 are there before the 5 are added and the function must
    // be given 25, the total and not the gain. Its type is printed too, because the total has to
    // arrive as a Lua number and not as text.
    scene->GetResources().Init(0, 0, 20, 0, 0);
    testing::internal::CaptureStdout();
    scene->GetResources().Add(E_RESOURCE_STONE, 5);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Lines(out), std::vector<std::string>{"stone\t25\tnumber"}) << out;
}

// A level need not set every callback, so a key with no function is not an error. The look-up must
// then end without output, whether or not an argument is passed.
TEST_F(FacadeTest, AnEmptyGArrayRunsEveryCallbackSilently) {
    testing::internal::CaptureStdout();
    for (const char* key : {"food_collected", "wood_collected", "stone_collected", "iron_collected", "gold_collected"})
        CArrayCallbacks::RunKeyed(key, "3");
    CArrayCallbacks::RunKeyed("potion_ready");
    CArrayCallbacks::RunKeyed("potion");
    for (const char* hook : {"before_start_level", "before_next_level", "before_win"})
        CArrayCallbacks::RunHook(hook, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// If the key were pasted into Lua source between g_Array[' and '], it would close the quote early
// and read as g_Array['a'](1) print('injected') g_Array['b'], calling "a" and printing "injected".
// The expected output has no such line, so the key must be looked up as a value.
TEST_F(FacadeTest, AKeyHoldingQuotesAndCodeReachesOnlyTheFunctionUnderThatExactKey) {
    const std::string key = "a'](1) print('injected') g_Array['b";
    // Hands the key to Lua by pointer and length, as the global `odd`, so the script below can use
    // it without having to quote it.
    CScriptManager::GetInstance().Protected([&key](lua_State* L) {
        lua_pushlstring(L, key.data(), key.size());
        lua_setglobal(L, "odd");
    });
    Run("g_Array['a'] = function() print('a ran') end g_Array['b'] = function() print('b ran') end "
        "g_Array[odd] = function(...) print('exact', select('#', ...)) end");
    testing::internal::CaptureStdout();
    CArrayCallbacks::RunKeyed(key);
    CArrayCallbacks::RunKeyed("a");
    CArrayCallbacks::RunKeyed("b", "7");
    EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()), (std::vector<std::string>{"exact\t0", "a ran", "b ran"}));
}

TEST_F(FacadeTest, AnErrorInACallbackIsPrintedAndTheGameGoesOn) {
    Run("g_Array['potion'] = function() error('broken potion') end");
    testing::internal::CaptureStdout();
    CArrayCallbacks::RunKeyed("potion");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(OneError(out).find("broken potion"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the prefix opens the output.
    EXPECT_EQ(out.rfind("ERROR: LUA:: -> ", 0), 0u) << out;
}

}  // namespace
