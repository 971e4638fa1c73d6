// What scripts reach of the market: the helper's cast and the queue, also on a market handed
// over as a plain field object.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "objects/BasePathObject.h"
#include "objects/Market.h"

using scripted_level::Lines;
using QVX::stratum::scripting::CScriptManager;

namespace {

class MarketBindingsTest : public scripted_level::ScriptedLevelTest {
protected:
    // The file system starts empty; the test makes its objects directly and loads no level.
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override { return std::make_unique<MemoryFileSystem>(); }
    static std::string Run(const std::string& text) {
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(MarketBindingsTest, ScriptsQueueTheMarketsProductsThroughTheCastOrDirectly) {
    CMarket* market = CMarket::Create();
    CBasePathObject* plain = CBasePathObject::Create();
    made.push_back(market);
    made.push_back(plain);
    CScriptManager& scripts = CScriptManager::GetInstance();
    scripts.SetGlobal<CBasePathObject>("market", market);
    scripts.SetGlobal<CBasePathObject>("plain", plain);

    EXPECT_EQ(Lines(Run("print(g_GameHelper:ToMarket(market) ~= nil, g_GameHelper:ToMarket(plain) ~= nil)")),
              std::vector<std::string>{"true\tfalse"});
    // The first call goes through the cast, the second straight to the global that was set as a
    // plain field object. The script constant arrives as 2, so the queue holds 2 and then 4.
    Run("g_GameHelper:ToMarket(market):AddItemToQueue(E_RESOURCE_STONE) market:AddItemToQueue(4)");
    EXPECT_EQ(market->GetQueue(), (std::deque<int>{2, 4}));
    // Called with a dot, the method gets "plain" as its object without any cast, so the refusal
    // has to come from the binding's own check of the object's class.
    const std::string refused = Run("CMarket.AddItemToQueue(plain, 1)");
    EXPECT_NE(refused.find("Invalid object for this method"), std::string::npos) << refused;
    // A bad index is the market's error, not the script's end.
    const std::string bad = Run("market:AddItemToQueue(9) print('on')");
    EXPECT_NE(bad.find("AddItemToQueue(9)"), std::string::npos) << bad;
    // The last line printed is the one after the bad call, which shows that the script ran on; the
    // queue still has its two entries.
    EXPECT_EQ(Lines(bad).back(), "on");
    EXPECT_EQ(market->GetQueue().size(), 2u);
}

}  // namespace
