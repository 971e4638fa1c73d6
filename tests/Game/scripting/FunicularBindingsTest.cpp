// What level scripts reach of the funicular links: the records and their properties, the
// wagons' making and the ride a person's step script starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BindingsTestSupport.h"
#include "gameplay/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/FunicularBuilding.h"
#include "persons/Person.h"
#include "ui/ImageWidget.h"

using bindings_test::ScriptErrors;
using scripted_level::Lines;
using QVX::Vector;
using QVX::stratum::scripting::CScriptManager;

namespace {

// A scene whose field has the road 0 - 1 - 2 - 3 and a person layer, a funicular on point 1
// and a person standing on point 1 with the route 1 - 2 - 3.
class FunicularBindingsTest : public bindings_test::BindingsTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        CGameLuaHelper::GetInstance()->ResetLevel();
        CField& road = MakeRoad(4, 10.0f, false);
        funicular = CFunicularBuilding::Create();
        made.push_back(funicular);
        funicular->LoadVisuals(pugi::xml_node());
        person = CPerson::Create();
        made.push_back(person);
        // The road has to exist before this: the person is put into the field's layer, then on
        // point 1 by number, and its route names points 1 to 3.
        road.GetFieldLayer()->AddChild(person);
        person->PlaceAtPoint(1);
        person->SetPath({1, 2, 3});
        plain = CBasePathObject::Create();
        made.push_back(plain);
        CScriptManager& scripts = CScriptManager::GetInstance();
        scripts.SetGlobal<CBasePathObject>("funicular", funicular);
        scripts.SetGlobal<CBasePathObject>("plain", plain);
        scripts.SetGlobal<CPerson>("person", person);
    }
    void TearDown() override {
        // The records name this test's points and objects.
        CGameLuaHelper::GetInstance()->ResetLevel();
        ScriptedLevelTest::TearDown();
    }
    // Gives the helper's own record, so what a test writes here the scripts see, and the other way
    // round. A name that has none gets a new record. The reference must not be used after
    // ResetLevel.
    static CFunicularPoint& Record(const std::string& name) {
        return *CGameLuaHelper::GetInstance()->GetFunicularPoint(name);
    }
    // Tells whether a ride began: it points at the first wagon that is no longer free, inside the
    // funicular's own list, or is null when every wagon is free.
    const CFunicularBuilding::SFunicularWagon* BusyWagon() const {
        for (const auto& wagon : funicular->GetWagons())
            if (!wagon.free) return &wagon;
        return nullptr;
    }

    CFunicularBuilding* funicular = nullptr;
    CPerson* person = nullptr;
    // A path object that is not a funicular, for the calls that must refuse it.
    CBasePathObject* plain = nullptr;
};

// Reading p1Pos hands out a copy, so v.x = 5 leaves the record at 0, and only assigning v back
// makes it 5. A script that wants to change one coordinate must therefore write the whole vector.
TEST_F(FunicularBindingsTest, NewRecordIsEmptyAndItsVectorsAreReadAsCopies) {
    const std::string out = Run(
        "local f = g_GameHelper:GetFunicularPoint('link') "
        "print(f.building, f.p1, f.p2, f.p1Pos.x, f.p1Pos.y, f.p2Pos.z) "
        "local v = f.p1Pos v.x = 5 print(f.p1Pos.x) "
        "f.p1Pos = v print(f.p1Pos.x) "
        "f.p1 = point2 f.building = funicular print(f.p1 ~= nil, f.building ~= nil)");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"nil\tnil\tnil\t0\t0\t0", "0", "5", "true\ttrue"}));
    // The script wrote into the table's record.
    EXPECT_EQ(Record("link").p1Pos.x, 5.0f);
    EXPECT_EQ(Record("link").p1, scene->GetField().GetPoints()[2]);
    EXPECT_EQ(Record("link").building, funicular);
}

// One record serves all four values, which works because each refused assignment leaves (1, 2, 3)
// in place: y is still 2 after a number, a string, another object and nil.
TEST_F(FunicularBindingsTest, NonVectorForAPositionIsAScriptErrorAndLeavesTheRecord) {
    Record("link").p2Pos = Vector(1, 2, 3);
    for (const char* value : {"7", "'far'", "plain", "nil"}) {
        const std::string out = Run(std::string("g_GameHelper:GetFunicularPoint('link').p2Pos = ") + value);
        EXPECT_EQ(ScriptErrors(out).size(), 1u) << value << ": " << out;
        EXPECT_EQ(Record("link").p2Pos.y, 2.0f) << value;
    }
}

// The record is emptied where it is, not replaced, so the reference `kept` stays valid and reads
// nil and 0. This differs from a level reset, which ends the record.
TEST_F(FunicularBindingsTest, CreatingARecordAgainEmptiesItForEarlierReferences) {
    const std::string out = Run(
        "kept = g_GameHelper:GetFunicularPoint('link') kept.p1 = point1 kept.p2Pos = Vector(4, 4) "
        "g_GameHelper:CreateFunicularPoint('link') print(kept.p1, kept.p2Pos.x)");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    EXPECT_EQ(Lines(out), std::vector<std::string>{"nil\t0"});
}

// `kept` outlives its record, so using it has to raise one script error.
TEST_F(FunicularBindingsTest, RecordKeptOverALevelResetIsGoneNotFreedMemory) {
    EXPECT_TRUE(ScriptErrors(Run("kept = g_GameHelper:GetFunicularPoint('link')")).empty());
    CGameLuaHelper::GetInstance()->ResetLevel();
    const std::string out = Run("print(kept.p1Pos.x)");
    EXPECT_EQ(ScriptErrors(out).size(), 1u) << out;
    // A fresh record, not the old one.
    EXPECT_EQ(Lines(Run("print(g_GameHelper:GetFunicularPoint('link').p1)")), std::vector<std::string>{"nil"});
}

TEST_F(FunicularBindingsTest, StartFunicularTakesTheFirstLinkByNameThatEndsAtThePerson) {
    // 'b' starts at the person's point, 'a' ends there: 'a' sorts first and sends it back.
    const std::string out = Run(
        "local b = g_GameHelper:GetFunicularPoint('b') b.building = funicular b.p1 = point1 b.p2 = point3 "
        "b.p1Pos = Vector(3, 3) b.p2Pos = Vector(3, 30) "
        "local a = g_GameHelper:GetFunicularPoint('a') a.building = funicular a.p1 = point2 a.p2 = point1 "
        "a.p1Pos = Vector(7, 70) a.p2Pos = Vector(7, 7) "
        "g_GameHelper:StartFunicular(person)");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    const auto* wagon = BusyWagon();
    ASSERT_NE(wagon, nullptr);
    // The ride runs from the person's end to the other: "a" ends at point 1, so the wagon starts
    // at its p2Pos (7, 7). Its p1Pos would give y = 70, and "b" would give (3, 3).
    EXPECT_EQ(wagon->image->GetPosition().x, 7.0f);
    EXPECT_EQ(wagon->image->GetPosition().y, 7.0f);
    EXPECT_TRUE(person->IsHeld());
}

// "far" has a building but neither end at the person's point 1, and "z" has an end there but no
// building. Both are passed over without an error.
TEST_F(FunicularBindingsTest, StartFunicularWithoutAMatchingLinkOrBuildingChangesNothing) {
    const std::string out = Run(
        "local far = g_GameHelper:GetFunicularPoint('far') far.building = funicular far.p1 = point2 far.p2 = point3 "
        "local bare = g_GameHelper:GetFunicularPoint('z') bare.p1 = point1 bare.p2 = point2 "
        "g_GameHelper:StartFunicular(person)");
    EXPECT_TRUE(ScriptErrors(out).empty()) << out;
    EXPECT_EQ(BusyWagon(), nullptr);
    EXPECT_FALSE(person->IsHeld());
}

// The last case needs p1 at the person's point: a matching link whose building is of the wrong
// kind raises an error, while one with no building is skipped.
TEST_F(FunicularBindingsTest, WrongObjectsAreScriptErrors) {
    const struct {
        const char* call;
        const char* says;
    } cases[] = {
        {"g_GameHelper:InitFuniculars(plain)", "not a funicular"},
        {"g_GameHelper:InitFuniculars(nil)", "no object"},
        {"g_GameHelper:StartFunicular(nil)", "no person"},
        {"local l = g_GameHelper:GetFunicularPoint('l') l.building = plain l.p1 = point1 l.p2 = point2 "
         "g_GameHelper:StartFunicular(person)",
         "not a funicular"},
    };
    for (const auto& c : cases) {
        const std::string out = Run(c.call);
        const auto errors = ScriptErrors(out);
        ASSERT_EQ(errors.size(), 1u) << c.call << ": " << out;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
    EXPECT_EQ(BusyWagon(), nullptr);
}

TEST_F(FunicularBindingsTest, InitFunicularsMakesTheWagonsOfAMendedFunicular) {
    auto* mended = CFunicularBuilding::Create();
    made.push_back(mended);
    pugi::xml_document doc;
    doc.load_string("<object level='1'/>");
    mended->LoadVisuals(doc.child("object"));
    // Loaded with level 1, this funicular does not have its wagons ready yet, so the change seen
    // after the call is the work of InitFuniculars.
    ASSERT_FALSE(mended->AreWagonsReady());
    CScriptManager::GetInstance().SetGlobal<CBasePathObject>("mended", mended);
    EXPECT_TRUE(ScriptErrors(Run("g_GameHelper:InitFuniculars(mended)")).empty());
    EXPECT_TRUE(mended->AreWagonsReady());
}

}  // namespace
