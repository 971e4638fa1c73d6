// What scripts reach of the ifrit: the helper's cast and Crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingsTestSupport.h"
#include "objects/BasePathObject.h"
#include "objects/IfritPathObject.h"

using QVX::stratum::scripting::CScriptManager;
using scripted_level::Lines;

namespace {

class IfritBindingsTest : public bindings_test::BindingsTest {};

TEST_F(IfritBindingsTest, AScriptCrashesTheIfritThroughTheCast) {
    CScriptManager& scripts = CScriptManager::GetInstance();
    CIfritPathObject* ifrit = Keep(CIfritPathObject::Create());
    scripts.SetGlobal<CBasePathObject>("ifrit", ifrit);
    scripts.SetGlobal<CBasePathObject>("plain", Keep(CBasePathObject::Create()));

    EXPECT_EQ(Lines(Run("print(g_GameHelper:ToIfrit(plain))")), std::vector<std::string>{"nil"});
    const std::string output = Run("g_GameHelper:ToIfrit(ifrit):Crash()");
    EXPECT_TRUE(scripted_level::ErrorLines(output).empty()) << output;
    EXPECT_TRUE(ifrit->IsBursting());
    EXPECT_FLOAT_EQ(ifrit->GetBurstTimeLeft(), CIfritPathObject::kBurstSeconds);
    // A script makes its own through the class, as it does the other objects.
    const std::string made = Run("local i = CIfritPathObject() print(g_GameHelper:ToIfrit(i) ~= nil) i:Crash()");
    EXPECT_TRUE(scripted_level::ErrorLines(made).empty()) << made;
    EXPECT_EQ(Lines(made), std::vector<std::string>{"true"});
}

}  // namespace
