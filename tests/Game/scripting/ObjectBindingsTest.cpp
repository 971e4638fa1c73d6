// What scripts reach of the scripted object, the search place and the hero, and the helper's casts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "objects/BasePathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Morvane.h"
#include "persons/Person.h"

using scripted_level::Lines;
using QVX::stratum::scripting::CScriptManager;
using QVX::stratum::ui::CBaseWidget;

namespace {

// The script errors of a run; the persons' look reports are not the script's.
std::vector<std::string> ErrorLines(const std::string& output) {
    // Narrows the shared helper's result to the lines that mention "LUA". Inside this namespace
    // the name refers to this narrower version, so the shared one has to be called with its full
    // name.
    std::vector<std::string> errors;
    for (const std::string& line : scripted_level::ErrorLines(output))
        if (line.find("LUA") != std::string::npos) errors.push_back(line);
    return errors;
}

// A person that claims the hero's person type without being the hero.
class PretendHero : public CPerson {
public:
    static PretendHero* Create() { return CreateWidget<PretendHero>(); }

private:
    // The constructor is private, so the widget base needs this to build the object for Create().
    friend class QVX::stratum::ui::CBaseWidget;
    PretendHero() = default;
};

class ObjectBindingsTest : public scripted_level::ScriptedLevelTest {
protected:
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        auto files = std::make_unique<MemoryFileSystem>();
        // Two skins with the same content under different paths: a skin change shows in the path
        // that GetSkin() returns, not in the look.
        files->files["xml/screens/game/morvane.xml"] = "<screen><object type='sprite_animation' tag='1300'/></screen>";
        files->files["xml/screens/game/other.xml"] = "<screen><object type='sprite_animation' tag='1300'/></screen>";
        return files;
    }
    template <class T>
    T* Keep(T* widget) {
        // Adds the widget to the fixture's list and returns it with its own type, so a test can
        // create and record it in one expression.
        made.push_back(widget);
        return widget;
    }
    // The hero's layout lacks most of its tags here; that report is not the script's.
    CMorvane* MakeHero() {
        // GoogleTest allows one stdout capture at a time, so this one has to be closed before a
        // test calls Run, which opens its own.
        testing::internal::CaptureStdout();
        CMorvane* hero = Keep(CMorvane::Create());
        testing::internal::GetCapturedStdout();
        // Scripts read this tag back as 41 to show that they were given this very hero.
        hero->SetTag(41);
        return hero;
    }
    static std::string Run(const std::string& text) {
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(ObjectBindingsTest, CastsGiveTheObjectAsItsClassAndNilForAnythingElse) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    CScriptedObject* scripted = Keep(CScriptedObject::Create());
    CSearchPlaceObject* search = Keep(CSearchPlaceObject::Create());
    CBasePathObject* plain = Keep(CBasePathObject::Create());
    CPerson* person = Keep(CPerson::Create());
    PretendHero* pretender = Keep(PretendHero::Create());
    // The type value now says hero while the class does not, so a cast that looked at the type
    // alone would wrongly accept this person.
    pretender->SetPersonType(CPerson::Type_Morvane);
    CMorvane* hero = MakeHero();
    // Each global is set under a base class, so the script side is not told the real class and the
    // cast has to find it from the object itself.
    scripts.SetGlobal<CBasePathObject>("scripted", scripted);
    scripts.SetGlobal<CBasePathObject>("search", search);
    scripts.SetGlobal<CBasePathObject>("plain", plain);
    scripts.SetGlobal<CPerson>("person", person);
    scripts.SetGlobal<CPerson>("pretender", pretender);
    scripts.SetGlobal<CPerson>("hero", hero);
    // Each row is one helper call and whether it should give an object. Besides objects of the
    // wrong class, the rows cover nil and the scene container.
    const struct {
        const char* call;
        bool found;
    } cases[] = {
        {"ToScripted(scripted)", true},   {"ToScripted(search)", false},   {"ToScripted(plain)", false},
        {"ToScripted(person)", false},    {"ToScripted(nil)", false},      {"ToSearchPlace(search)", true},
        {"ToSearchPlace(scripted)", false}, {"ToMorvane(hero)", true},     {"ToMorvane(person)", false},
        {"ToMorvane(pretender)", false},  {"ToMorvane(scripted)", false},  {"ToMorvane(g_SceneContainer)", false},
    };
    for (const auto& c : cases) {
        // Comparing with nil inside the script turns each result into the printed word true or
        // false, so the rows need no object output.
        const std::string output = Run(std::string("print(g_GameHelper:") + c.call + " ~= nil)");
        EXPECT_TRUE(ErrorLines(output).empty()) << c.call << ": " << output;
        EXPECT_EQ(Lines(output), std::vector<std::string>{c.found ? "true" : "false"}) << c.call;
    }
    // The cast's result answers its own class's methods and its bases'.
    EXPECT_EQ(Lines(Run("local h = g_GameHelper:ToMorvane(hero) h:SetFieldLayer(1) print(h:GetFieldLayer(), h:GetTag())")),
              std::vector<std::string>{"1\t41"});
    // The change is made through the cast's result and read through the C++ pointer, so both must
    // be the same object.
    EXPECT_TRUE(ErrorLines(Run("g_GameHelper:ToScripted(scripted):SetObstacle(false)")).empty());
    EXPECT_FALSE(scripted->IsObstacle());
}

TEST_F(ObjectBindingsTest, GetMorvaneIsNilWithoutAHeroAndTheSkinChangeNeedsOne) {
    // No hero has been put into the field yet, so the getter gives nil, and the skin change below
    // reports an error.
    EXPECT_EQ(Lines(Run("print(g_GameHelper:GetMorvane())")), std::vector<std::string>{"nil"});
    const std::string refused = Run("g_GameHelper:ChangeMorvaneSkin('xml/screens/game/other.xml')");
    const auto errors = ErrorLines(refused);
    // Stops here on any other count, because the next line reads the first error.
    ASSERT_EQ(errors.size(), 1u) << refused;
    EXPECT_NE(errors[0].find("no hero"), std::string::npos) << errors[0];

    CMorvane* hero = MakeHero();
    scene->GetField().SetMorvane(hero);
    EXPECT_EQ(Lines(Run("print(g_GameHelper:GetMorvane():GetTag())")), std::vector<std::string>{"41"});
    // The skin is changed by two routes, first through the helper and then on the hero itself,
    // each time to the path the hero does not have at that moment.
    EXPECT_TRUE(ErrorLines(Run("g_GameHelper:ChangeMorvaneSkin('xml/screens/game/other.xml')")).empty());
    EXPECT_EQ(hero->GetSkin(), "xml/screens/game/other.xml");
    EXPECT_TRUE(ErrorLines(Run("g_GameHelper:GetMorvane():ChangeSkin('xml/screens/game/morvane.xml')")).empty());
    EXPECT_EQ(hero->GetSkin(), "xml/screens/game/morvane.xml");
    // Takes the hero out of the field again before the fixture is torn down.
    scene->GetField().SetMorvane(nullptr);
}

TEST_F(ObjectBindingsTest, ScriptsTurnTheHeroIntoABat) {
    CMorvane* hero = MakeHero();
    scene->GetField().SetMorvane(hero);
    EXPECT_TRUE(ErrorLines(Run("g_GameHelper:GetMorvane():ConvertToBat()")).empty());
    // The call only starts the change: the form is still 0 right after it and becomes 1 during the
    // updates, ten steps of 0.1 that add up to about one second.
    EXPECT_EQ(hero->GetForm(), 0);
    for (int i = 0; i < 10; ++i) hero->Update(0.1f);
    EXPECT_EQ(hero->GetForm(), 1);
    scene->GetField().SetMorvane(nullptr);
}

TEST_F(ObjectBindingsTest, ScriptsMakeAndSetScriptedObjectsSearchPlacesAndHeroes) {
    // The helper is a single shared instance, so its level state is reset before the script uses
    // it.
    CGameLuaHelper::GetInstance()->ResetLevel();
    CBaseWidget* container = scene->GetSceneContainer();
    // The objects are made by the script, so the test holds no pointers to them; the tags 501 to
    // 503 are how it finds them in the container afterwards.
    const std::string output = Run(
        "local o = CScriptedObject() o:SetObstacle(false) o:SetHitSound('game_hit_axe') o:SetResourceId('rock')\n"
        "o:SetTag(501) g_SceneContainer:AddChild(o)\n"
        "local s = CSearchPlaceObject() s:Hide() s:SetTag(502) g_SceneContainer:AddChild(s)\n"
        "local h = CMorvane() h:SetTag(503) g_SceneContainer:AddChild(h)");
    EXPECT_TRUE(ErrorLines(output).empty()) << output;
    // The cast gives null both for a missing child and for one of another class, so the assertion
    // covers both. In this test the local name hides the fixture's list of the same name.
    auto* made = dynamic_cast<CScriptedObject*>(container->GetChildByTag(501, false));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsObstacle());
    EXPECT_EQ(made->GetHitSound(), "game_hit_axe");
    EXPECT_EQ(made->GetResourceId(), "rock");
    auto* search = dynamic_cast<CSearchPlaceObject*>(container->GetChildByTag(502, false));
    ASSERT_NE(search, nullptr);
    // Hide() on a search place shows on the C++ side as taken.
    EXPECT_TRUE(search->IsTaked());
    auto* hero = dynamic_cast<CMorvane*>(container->GetChildByTag(503, false));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetPersonType(), CPerson::Type_Morvane);
}

}  // namespace
