// What scripts reach of the companion: the helper brings it onto the road, faded in or at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "gameplay/GamePoint.h"
#include "helpers/ActionQueue.h"
#include "persons/Frenky.h"

using QVX::Vector;
using QVX::stratum::scripting::CScriptManager;

namespace {

// Brings the companion onto the road through the script helper and checks where it stands and
// whether it fades in. The fixture gives the field a bare layer, so a companion's arrival shows as
// a child of that layer. Road points reach the scripts as globals, and the cases then read the
// field, since it holds both the companion and its point.
class CompanionBindingsTest : public scripted_level::ScriptedLevelTest {
protected:
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override { return std::make_unique<MemoryFileSystem>(); }
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        layer = QVX::stratum::ui::CBaseWidget::Create();
        made.push_back(layer);
        scene->GetField().SetFieldLayer(layer);
    }
    static std::string Run(const std::string& text) {
        testing::internal::CaptureStdout();
        CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
    // Null when the field has no companion, which the refusal case relies on.
    CFrenky* Companion() const { return dynamic_cast<CFrenky*>(scene->GetField().GetFrenky()); }
    static bool Fading(const CFrenky* frenky) {
        // A fade runs as an action queue attached to the companion, so finding one among its
        // direct children means a fade is under way.
        for (const auto* child : frenky->GetChildren())
            if (dynamic_cast<const QVX::stratum::helpers::CActionQueue*>(child)) return true;
        return false;
    }

    QVX::stratum::ui::CBaseWidget* layer = nullptr;
};

TEST_F(CompanionBindingsTest, ScriptsActivateTheCompanionFadingInOrAtOnce) {
    CField& field = scene->GetField();
    SGamePoint* first = field.AddPoint(Vector(40, 50, 0));
    SGamePoint* second = field.AddPoint(Vector(140, 50, 0));
    CScriptManager& scripts = CScriptManager::GetInstance();
    scripts.SetGlobal<SGamePoint>("first", first);
    scripts.SetGlobal<SGamePoint>("second", second);

    Run("g_GameHelper:ActivateFrenky(first)");
    CFrenky* faded = Companion();
    ASSERT_NE(faded, nullptr);
    EXPECT_TRUE(faded->IsActivated());
    EXPECT_EQ(faded->GetParent(), layer);
    EXPECT_EQ(field.GetFrenkyPoint(), first);
    // No frame has been updated since the call, so the fade is still at its fully transparent
    // start.
    EXPECT_EQ(faded->GetColor().GetA(), 0);
    EXPECT_TRUE(Fading(faded));

    Run("g_GameHelper:ActivateFrenkyFast(second)");
    // The companion is fetched anew because the second activation may have put another object in
    // place of the first.
    CFrenky* shown = Companion();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(field.GetFrenkyPoint(), second);
    EXPECT_EQ(shown->GetPosition(), Vector(140, 50, 0));
    EXPECT_EQ(shown->GetColor().GetA(), 255);
    EXPECT_FALSE(Fading(shown));
    EXPECT_EQ(shown->GetCurrentAnimation(), shown->GetAnimation());
}

TEST_F(CompanionBindingsTest, APointThatIsNoRoadPointIsAScriptErrorAndBringsNobody) {
    // This point lives on the stack and is not added to the field, so it has the right class but
    // is no part of the road.
    SGamePoint stray;
    CScriptManager::GetInstance().SetGlobal<SGamePoint>("stray", &stray);
    for (const char* call : {"g_GameHelper:ActivateFrenky(nil)", "g_GameHelper:ActivateFrenkyFast(stray)"}) {
        const std::string out = Run(call);
        EXPECT_NE(out.find("not a road point"), std::string::npos) << out;
    }
    EXPECT_EQ(Companion(), nullptr);
    EXPECT_TRUE(layer->GetChildren().empty());
}

}  // namespace
