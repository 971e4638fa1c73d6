// The level's cover: the fact it picks, the level number and sketch, the pointer while the level
// is built, and how (and when) a release closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../Engine/ui/LayoutTestSupport.h"
#include "OutputLines.h"
#include "core/BasePlayer.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/PlayersManager.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "gameplay/LevelPreloader.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/ScenesManager.h"
#include "scripting/ScriptManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::Vector;

namespace {

// All the parts, the level number's "%s" given by the test.
std::string Layout(const std::string& number = "Level %s", const std::string& rootTouch = "1") {
    // The number text goes into the markup unescaped, so callers must pass only characters that
    // are valid inside an XML attribute. The sketch container sits one level deeper than the other
    // parts, inside an untagged frame, and starts empty.
    return "<screen name=\"level_preloader\" width=\"1024\" height=\"768\" touch=\"" + rootTouch +
           "\">"
           "<object type=\"text\" name=\"number\" tag=\"1003\" text=\"" + number + "\"/>"
           "<object type=\"container\" name=\"frame\"><object type=\"container\" name=\"sketch\" tag=\"1005\"/></object>"
           "<object type=\"text\" name=\"fact\" tag=\"1001\" text=\"\"/>"
           "<object type=\"container\" name=\"loading\" tag=\"1000\"/>"
           "<object type=\"container\" name=\"prompt\" tag=\"1002\"/>"
           "</screen>";
}

// Drives a cover through real frames and input on a small widget tree. It plugs itself into
// process-wide objects (application pointer, scenes manager, Lua state), so whatever SetUp
// installs there TearDown has to take out again.
class LevelPreloaderTest : public widget_test::LayoutTest {
protected:
    static void SetUpTestSuite() {
        auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
        // The script manager is a singleton that can already hold a state from another suite, so
        // it is initialised only when it has none.
        if (!scripts.GetState()) scripts.Init();
    }
    void SetUp() override {
        LayoutTest::SetUp();
        QVX::g_pApplication = &app;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        std::string table = "<strings_table version=\"KVT\"><languages><language name=\"en\"/></languages><strings>";
        // Writes the keys fact_1 to fact_5, numbered from one; k = 3 gives fact_3 with the text
        // "fact number 3". A test may therefore set facts_count up to 5 and still find a string
        // for each number.
        for (int k = 1; k <= 5; ++k)
            table += "<s key=\"fact_" + std::to_string(k) + "\" en=\"fact number " + std::to_string(k) + "\"/>";
        WriteFile("xml/strings.xml", table + "</strings></strings_table>");
        strings.Init(&cache, &fs, &app.GetConfigStore());
        strings.Load("xml/strings.xml");
        services.strings = &strings;
        // The pointer test reads the current player to switch its cursor choice, so a player must
        // be in place before a cover opens.
        app.GetPlayers().SetPlayers({}, std::make_unique<QVX::CBasePlayer>());
        WriteFile(CLevelPreloader::kLayoutPath, Layout());

        auto& scenes = QVX::stratum::managers::CScenesManager::GetInstance();
        // Each call is recorded in order, so a test can check both the last state and that no
        // extra call was made. The lambda holds this fixture's address and must not outlive it.
        scenes.SetSystemCursorOutput([this](bool hidden) { systemHidden.push_back(hidden); });
        cursor = Make("cursor");
        scenes.SetCursor(cursor);
        root = Make("root");
        root->SetCatchTouch(true);
        // The hook prints the tag of its `this`, so a test can tell from the output that it ran,
        // how often and for which widget. An existing g_Array is kept because the Lua state is
        // shared between tests.
        Run("g_Array = g_Array or {}\n"
            "g_Array['before_start_level'] = function() print('hook ' .. this:GetTag()) end");
    }
    void TearDown() override {
        auto& scenes = QVX::stratum::managers::CScenesManager::GetInstance();
        scenes.SetCursor(nullptr);
        // An empty function replaces the recorder, since the singleton would otherwise keep
        // calling into a destroyed fixture.
        scenes.SetSystemCursorOutput([](bool) {});
        Run("g_Array['before_start_level'] = nil");
        LayoutTest::TearDown();
        // Cleared after the base teardown, so the application can still be reached while that
        // runs. The pointer must not survive the fixture, which owns the application object.
        QVX::g_pApplication = nullptr;
    }
    static std::string Run(const std::string& lua) {
        return widget_test::CaptureStdout(
            [&] { QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, lua); });
    }
    // A cover in the test's root, as the scene holds it.
    CLevelPreloader* Open() {
        CLevelPreloader* cover = CLevelPreloader::Create();
        // The tag is what the hook prints, hence the expected "hook 77" in the click tests.
        cover->SetTag(77);
        root->AddChild(cover);
        live = cover;
        return cover;
    }
    // A closing cover destroys itself, so the saved pointer may dangle; it is only looked up in
    // the registry here, never dereferenced.
    bool Alive() const { return live && QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(live); }
    void Step(float seconds) {
        // Time is cut into frames of at most 0.05 s: 0.12 becomes 0.05, 0.05 and 0.02. The small
        // threshold keeps a rounding remainder from adding one more, nearly empty frame.
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(root, std::min(seconds, 0.05f));
    }
    std::string Click() {
        // The release enters at the root, so it travels the same way as real input. An empty
        // result means the hook printed nothing.
        return widget_test::CaptureStdout([&] { root->OnMouseUp(Vector(10, 10, 0), 0); });
    }
    std::string Text(ui::CTextWidget* text) const { return QVX::Utf16ToUtf8(text->GetText()); }

    // Declared before the strings, which are given its config store, so it is destroyed after
    // them.
    QVX::CGameApplication app;
    QVX::CLocalization strings;
    std::vector<bool> systemHidden;
    ui::CBaseWidget* cursor = nullptr;
    ui::CBaseWidget* root = nullptr;
    CLevelPreloader* live = nullptr;
};

TEST_F(LevelPreloaderTest, FactIsOneOfTheCountedStringsAndNoneWithoutACount) {
    struct {
        int count;
        std::set<std::string> allowed;
    } cases[] = {{1, {"fact number 1"}},
                 {5, {"fact number 1", "fact number 2", "fact number 3", "fact number 4", "fact number 5"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        app.GetConfigStore().SetInt("facts_count", c.count);
        std::set<std::string> seen;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // The fact is already chosen when Open returns, so the seed has to be set first. Fixed
            // seeds make the forty draws the same on every run.
            QVX::SeedRand15(seed * 7919u);
            CLevelPreloader* cover = Open();
            ASSERT_NE(cover->GetFactText(), nullptr);
            EXPECT_TRUE(cover->GetFactText()->IsVisible());
            seen.insert(Text(cover->GetFactText()));
            cover->Destroy();
        }
        // Equality checks both directions: no number outside 1 to count is drawn, and each one
        // inside it turns up at least once.
        EXPECT_EQ(seen, c.allowed);
    }
    app.GetConfigStore().SetInt("facts_count", 0);
    EXPECT_FALSE(Open()->GetFactText()->IsVisible());
}

TEST_F(LevelPreloaderTest, LevelNumberTakesTheFirstPlaceholderOnly) {
    WriteFile(CLevelPreloader::kLayoutPath, Layout("Level %s of %s"));
    CLevelPreloader* cover = Open();
    cover->SetLevel(7, false);
    EXPECT_EQ(Text(cover->GetLevelNumberText()), "Level 7 of %s");
}

TEST_F(LevelPreloaderTest, SketchComesFromTheLuxOrTheStandardFolder) {
    for (bool lux : {true, false}) {
        SCOPED_TRACE(lux);
        CLevelPreloader* cover = Open();
        // Whatever SetLevel prints is dropped: the test writes no picture files and checks only
        // the path that was asked for.
        widget_test::CaptureStdout([&] { cover->SetLevel(7, lux); });
        ui::CBaseWidget* frame = cover->GetChildByTag(CLevelPreloader::kSketchFrameTag, true);
        ASSERT_EQ(frame->GetChildren().size(), 1u);
        auto* sketch = dynamic_cast<ui::CImageWidget*>(frame->GetChildren()[0]);
        ASSERT_NE(sketch, nullptr);
        EXPECT_EQ(sketch->GetTexturePath(),
                  lux ? "images/lux/level_preloader/7.png" : "images/level_preloader/sketches/7.png");
        cover->Destroy();
    }
}

TEST_F(LevelPreloaderTest, NoPointerWhileBuildingThenTheProfilesChoice) {
    for (bool custom : {true, false}) {
        SCOPED_TRACE(custom);
        app.GetPlayers().GetCurrentPlayer()->SetCustomCursor(custom);
        // The previous round leaves its own calls and cursor state behind, so both are reset for
        // Open to have something to change.
        systemHidden.clear();
        cursor->SetVisible(true);
        CLevelPreloader* cover = Open();
        EXPECT_EQ(systemHidden, std::vector<bool>{true});
        EXPECT_FALSE(cursor->IsVisible());
        cover->SetLevel(1, false);
        Step(0.3f);
        EXPECT_EQ(systemHidden, std::vector<bool>{true});
        EXPECT_FALSE(cursor->IsVisible());

        cover->OnLevelBuilt();
        // With a custom cursor the record is true, true: the system pointer stays hidden and the
        // game's cursor appears. Without one it is true, false, and the game's cursor stays
        // hidden.
        EXPECT_EQ(systemHidden, (std::vector<bool>{true, custom}));
        EXPECT_EQ(cursor->IsVisible(), custom);
        cover->Destroy();
    }
}

TEST_F(LevelPreloaderTest, PromptIsTransparentUntilBuiltThenFadesInAndPulses) {
    CLevelPreloader* cover = Open();
    ui::CBaseWidget* prompt = cover->GetPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsVisible());
    // The prompt is hidden by its alpha, not by its visibility flag, so the fade has only the
    // colour to change.
    EXPECT_EQ(prompt->GetColor().GetA(), 0);
    cover->OnLevelBuilt();
    Step(0.1f);
    EXPECT_FALSE(cover->IsReady());
    // This makes 0.25 s since the level was built, so the fade must end after 0.1 s and no later
    // than this.
    Step(0.15f);
    EXPECT_TRUE(cover->IsReady());
    EXPECT_EQ(prompt->GetColor().GetA(), 255);
    EXPECT_EQ(cover->GetLoadingIndicator()->GetColor().GetA(), 0);
    // Half a grow later the prompt is larger than at rest, and back at rest after a cycle.
    Step(0.4f);
    // The growth is measured against the rest scale, not against 1. The tolerance allows for the
    // pulse being sampled at whole frames.
    EXPECT_NEAR(prompt->GetScale().x, cover->GetPromptRestScale().x + 0.1f, 0.02f);
    Step(0.4f);
    EXPECT_NEAR(prompt->GetScale().x, cover->GetPromptRestScale().x, 0.02f);
}

TEST_F(LevelPreloaderTest, ClickBeforeThePulseIsNeitherActedOnNorRemembered) {
    CLevelPreloader* cover = Open();
    cover->SetBlocking(true);
    EXPECT_EQ(Click(), "");
    cover->OnLevelBuilt();
    Step(0.1f);
    EXPECT_EQ(Click(), "");
    EXPECT_FALSE(cover->IsClosing());
    // By now 0.6 s have passed, well beyond the fade, so a remembered click would have closed the
    // cover here.
    Step(0.5f);
    EXPECT_FALSE(cover->IsClosing());
    EXPECT_TRUE(Alive());

    // Once ready: the hook runs with the cover as `this`, once for two clicks.
    EXPECT_EQ(Click(), "hook 77\n");
    EXPECT_TRUE(cover->IsClosing());
    EXPECT_EQ(Click(), "");
    // While closing, the cover still swallows keys, so they do not reach anything beneath it.
    EXPECT_EQ(cover->OnKeyUp(65), ui::ReturnCodes_Handled);
    // The fade of 0.2 s, then its release.
    Step(0.15f);
    EXPECT_TRUE(Alive());
    // The two steps bracket the fade: at 0.15 s the cover must still exist, at 0.35 s it must be
    // gone.
    Step(0.2f);
    EXPECT_FALSE(Alive());
}

TEST_F(LevelPreloaderTest, AKeyClosesWithoutTheHookButRStaysUnderCheats) {
    struct {
        bool cheats;
        int key;
        bool closes;
    } cases[] = {{true, 82, false}, {true, 65, true}, {false, 82, true}, {false, 27, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cheats) + " " + std::to_string(c.key));
        app.GetConfigStore().SetBool("cheats", c.cheats);
        CLevelPreloader* cover = Open();
        // Before the pulse no key closes it.
        EXPECT_EQ(cover->OnKeyUp(c.key), ui::ReturnCodes_Handled);
        cover->OnLevelBuilt();
        Step(0.25f);
        EXPECT_FALSE(cover->IsClosing());
        // The key goes through the root this time, and the empty output shows that closing by key
        // skips the hook a click would run.
        const std::string output = widget_test::CaptureStdout([&] { root->OnKeyUp(c.key); });
        EXPECT_EQ(output, "");
        EXPECT_EQ(cover->IsClosing(), c.closes);
        Step(0.35f);
        EXPECT_EQ(Alive(), !c.closes);
        // In the row with cheats on and key 82 the cover stays open, so it is removed by hand
        // before the next row opens its own.
        if (Alive()) cover->Destroy();
    }
}

TEST_F(LevelPreloaderTest, UpdateHoldsTheWalkOnlyWhileBlocking) {
    CLevelPreloader* cover = Open();
    // Not handled lets the update walk go on to other widgets; handled stops it at the cover. A
    // new cover does not block until told to.
    EXPECT_EQ(cover->Update(0.016f), ui::ReturnCodes_NotHandled);
    cover->SetBlocking(true);
    EXPECT_TRUE(cover->IsBlocking());
    EXPECT_EQ(cover->Update(0.016f), ui::ReturnCodes_Handled);
}

// Mended: the release handler was reached only when the layout's root asked for the pointer.
TEST_F(LevelPreloaderTest, CatchesThePointerWhateverTheLayoutSays) {
    WriteFile(CLevelPreloader::kLayoutPath, Layout("Level %s", "0"));
    CLevelPreloader* cover = Open();
    EXPECT_TRUE(cover->IsCatchTouch());
    cover->OnLevelBuilt();
    Step(0.25f);
    EXPECT_EQ(Click(), "hook 77\n");
}

// Mended: the parts were used without a test; a layout without them is reported once and the
// cover works without them.
TEST_F(LevelPreloaderTest, ALayoutWithoutItsPartsIsReportedOnceAndStillCloses) {
    // With a count above zero the fact text is a needed part, which is why 1001 is expected in the
    // report.
    app.GetConfigStore().SetInt("facts_count", 3);
    WriteFile(CLevelPreloader::kLayoutPath, "<screen name=\"bare\" width=\"1024\" height=\"768\"/>");
    CLevelPreloader* cover = nullptr;
    // The capture spans opening, setting the level, building and the fade, so a second report from
    // any of these stages would break the count of one.
    std::string output = widget_test::CaptureStdout([&] {
        cover = Open();
        cover->SetLevel(3, false);
        cover->OnLevelBuilt();
        Step(0.35f);
    });
    std::vector<std::string> errors = ErrorLines(output);
    ASSERT_EQ(errors.size(), 1u) << output;
    EXPECT_NE(errors[0].find("lacks the parts 1000 1001 1002 1003"), std::string::npos) << errors[0];
    // Becoming ready depends on elapsed time, not on a prompt being there to fade in.
    EXPECT_TRUE(cover->IsReady());
    EXPECT_EQ(Click(), "hook 77\n");
    Step(0.35f);
    EXPECT_FALSE(Alive());

    // Without facts the fact text is not wanted.
    app.GetConfigStore().SetInt("facts_count", 0);
    WriteFile(CLevelPreloader::kLayoutPath, Layout());
    // The bare layout was loaded under the same path earlier in this test, so unused cache entries
    // are dropped before the rewritten file is opened.
    cache.ReleaseUnused();
    output = widget_test::CaptureStdout([&] { Open(); });
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
}

}  // namespace
