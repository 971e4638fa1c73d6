/*
 * Checks the application object without a window: its frame loop, key handling, start-up and the
 * globals it sets. The frame tests advance a fake clock by a given number of milliseconds for one
 * turn of the loop and then look at the times and the number of draws. The other tests build an
 * application directly, and some run InitEngine on the sample data. Globals such as the
 * application pointer, the service record and the log are shared by the whole process, so the
 * tests also check or restore them.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "platform/RecordingRenderDevice.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

namespace {

// The frame loop of a windowless application on the fake clock, counting the draws.
class FrameLoop : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // Set after the base fixture's SetUp has run. A test that assigns its own DrawCallback
        // replaces this one, and m_draws then stops counting.
        m_app.DrawCallback = [this](QVX::CRenderState&) { ++m_draws; };
    }

    void SetCheats(bool on) {
        pugi::xml_document doc;
        auto element = doc.append_child("elements").append_child("element");
        element.append_attribute("id") = "cheats";
        element.append_attribute("type") = "bool";
        element.append_attribute("value") = on ? "true" : "false";
        // The setting goes through the configuration parser, as it would from a file, so it takes
        // effect without a restart of the application.
        m_app.GetConfigStore().Parse(doc.child("elements"));
    }

    int m_draws = 0;
};

TEST_F(FrameLoop, LongTurnIsClampedToTheSinglePrecisionTenth) {
    Turn(500.0);
    // The limit is 0.1f widened to double, so the exact comparison needs these digits; a plain 0.1
    // would not be equal. The play time grows by the clamped value, not by the 500 ms that passed.
    EXPECT_EQ(m_app.GetFrameTime(), 0.10000000149011612);
    EXPECT_EQ(m_app.GetPlayTime(), 0.10000000149011612);
}

TEST_F(FrameLoop, ClockGoingBackwardGivesAZeroFrame) {
    Turn(-30.0);
    EXPECT_EQ(m_app.GetFrameTime(), 0.0);
    EXPECT_EQ(m_app.GetPlayTime(), 0.0);
}

TEST_F(FrameLoop, DrawWaitsForSixteenMilliseconds) {
    // 5 ms turns: 15 ms gathered is not enough, 20 ms is; then the gate starts again.
    Turn(5); Turn(5); Turn(5);
    EXPECT_EQ(m_draws, 0);
    Turn(5);
    EXPECT_EQ(m_draws, 1);
    Turn(5); Turn(5); Turn(5);
    EXPECT_EQ(m_draws, 1);
    Turn(5);
    EXPECT_EQ(m_draws, 2);
}

TEST_F(FrameLoop, DrawsAreCappedPerSecond) {
    // 16 ms turns would draw 62 times before the first second ends: the cap allows 61
    // in the first second (the counter starts at 0), 60 in every later one.
    for (int i = 0; i < 62; ++i) Turn(16);
    // 62 turns of 16 ms make 992 ms, so the first second has not ended and the missing draw is due
    // to the cap.
    EXPECT_EQ(m_draws, 61);
    m_draws = 0;
    for (int i = 0; i < 63; ++i) Turn(16);
    EXPECT_EQ(m_draws, 60);
}

TEST_F(FrameLoop, CheatKeySpeedsUpPlayTimeButNotTheDrawGate) {
    SetCheats(true);
    m_app.GetInput().SetKeyDown(187, true);
    Turn(5); Turn(5); Turn(5);
    // Three turns of 5 ms are 0.015 s, and the key makes them count ten times. The draw gate still
    // sees 15 ms of real time and stays shut until the fourth turn.
    EXPECT_NEAR(m_app.GetPlayTime(), 0.15, 1e-9);
    EXPECT_EQ(m_draws, 0);
    Turn(5);
    EXPECT_EQ(m_draws, 1);
}

TEST_F(FrameLoop, CheatKeyDoesNothingWithoutCheats) {
    SetCheats(false);
    m_app.GetInput().SetKeyDown(187, true);
    Turn(5);
    EXPECT_NEAR(m_app.GetPlayTime(), 0.005, 1e-9);
}

TEST_F(FrameLoop, UpdateCallbackOnlyWhileEnabled) {
    int updates = 0;
    m_app.UpdateCallback = [&] { ++updates; };
    Turn(5);
    m_app.SetUpdateEnabled(false);
    Turn(5);
    EXPECT_EQ(updates, 1);
}

TEST_F(FrameLoop, AfterDrawFollowsEveryDrawnFrameWithAFreshMatrixStack) {
    int afterDraws = 0;
    int depthSeen = -1;
    m_app.AfterDrawCallback = [&] { ++afterDraws; };
    m_app.DrawCallback = [&](QVX::CRenderState& state) {
        depthSeen = state.GetDepth();
        state.PushMatrix();  // a draw that forgets to pop must not leak into the next frame
    };
    Turn(20);
    Turn(20);
    EXPECT_EQ(afterDraws, 2);
    // depthSeen holds the value of the second frame; had the push of the first one stayed on the
    // stack, it would be 2.
    EXPECT_EQ(depthSeen, 1);
}

TEST_F(FrameLoop, CanvasMaskIsDrawnOnlyWhenTheWindowHasBands) {
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>();
    ASSERT_TRUE(m_app.GetRender().Create(device, QVX::SRenderViewport{1024, 1024, 1, 1, 1024}));
    using QVX::platform::StencilMode;
    // The canvas fills the first two windows, so no stencil step is expected. The square window
    // leaves bands, and the mask is then written, tested against and switched off again, in that
    // order.
    const struct {
        float width, height;
        std::vector<StencilMode> steps;
    } cases[] = {{1366, 768, {}},
                 {800, 600, {}},
                 {1024, 1024, {StencilMode::WriteMask, StencilMode::TestMask, StencilMode::Off}}};
    for (const auto& c : cases) {
        m_app.GetScreen().SetViewport(QVX::Vector(c.width, c.height), m_app.GetBaseSize(), m_app.GetRequestedSize());
        // Cleared for each window, so the steps recorded belong to this frame alone.
        device->ResetRecords();
        // Counting the draw as well shows that an empty list of steps means a frame without a
        // mask, not a turn without a frame.
        const int draws = m_draws;
        Turn(20);
        EXPECT_EQ(m_draws, draws + 1) << c.width << "x" << c.height;
        EXPECT_EQ(device->GetStencilSteps(), c.steps) << c.width << "x" << c.height;
    }
}

TEST_F(FrameLoop, FontPagesReadBesideTheWindowAreHeldUntilTheFirstFrame) {
    ASSERT_TRUE(m_app.InitEngine());
    m_app.ReadFonts();
    const QVX::CFont* font = m_app.GetFonts().GetFont("dejavu_sans_20");
    ASSERT_NE(font, nullptr);
    const std::string page = font->GetTexturePath();
    // Asks the cache for its paths anew at each call, so one check can be repeated after every
    // step below.
    auto cached = [&] {
        const std::vector<std::string> paths = m_app.GetResources()->GetPaths();
        return std::find(paths.begin(), paths.end(), page) != paths.end();
    };
    EXPECT_TRUE(cached());
    // A scene change's clean-up before the first frame keeps them.
    m_app.GetResources()->ReleaseUnused();
    EXPECT_TRUE(cached());
    Turn(5);  // no frame drawn yet
    m_app.GetResources()->ReleaseUnused();
    EXPECT_TRUE(cached());
    // This turn draws, which ends the hold; the page itself goes only with the clean-up that
    // follows.
    Turn(20);
    m_app.GetResources()->ReleaseUnused();
    EXPECT_FALSE(cached()) << "held after the first frame";
}

TEST(GameApplication, SecondQuitDoesNothing) {
    QVX::CGameApplication app;
    EXPECT_FALSE(app.IsQuit());
    app.QuitApplication();
    app.QuitApplication();
    EXPECT_TRUE(app.IsQuit());
}

TEST(GameApplication, BatchLimitKeys) {
    QVX::CGameApplication app;
    std::vector<int> keysUp;
    app.SetKeyUpCallback([&](int key) { keysUp.push_back(key); });
    app.HandleKeyUp(117);  // F6 at -1 stays -1
    EXPECT_EQ(app.GetDebugBatchLimit(), -1);
    app.HandleKeyUp(118);  // F7
    app.HandleKeyUp(118);
    EXPECT_EQ(app.GetDebugBatchLimit(), 1);
    app.HandleKeyUp(117);
    EXPECT_EQ(app.GetDebugBatchLimit(), 0);
    app.HandleKeyUp(116);  // F5 resets
    EXPECT_EQ(app.GetDebugBatchLimit(), -1);
    // The callback also receives the keys that the application acts on itself, even the first one,
    // which changed nothing.
    EXPECT_EQ(keysUp, (std::vector<int> {117, 118, 118, 117, 116}));
}

// A text field reads the character of the press it handles, so the character is in place
// before the handler runs; a press that types nothing must not hand on an older character.
TEST(GameApplication, KeyPressCarriesItsCharacterToTheHandler) {
    QVX::CGameApplication app;
    std::vector<std::string> seen;
    app.SetKeyDownCallback([&](int key) {
        const std::u16string& typed = app.GetInput().GetCharOfThisPress();
        // Notes whether the key already counts as held while the handler runs. The expected "65:a"
        // has no " held", so a key is marked as down only after its handler has returned.
        seen.push_back(std::to_string(key) + ":" + (typed.empty() ? std::string("-") : std::string(1, char(typed[0]))) +
                       (app.GetInput().IsKeyDown(key) ? " held" : ""));
    });
    std::vector<int> keysUp;
    app.SetKeyUpCallback([&](int key) { keysUp.push_back(key); });
    app.RaiseKeyDown('A', u'a');
    EXPECT_TRUE(app.GetInput().IsKeyDown('A'));
    app.RaiseKeyUp('A');
    EXPECT_FALSE(app.GetInput().IsKeyDown('A'));
    app.RaiseKeyDown(16, 0);  // Shift types nothing
    app.RaiseKeyUp(16);
    EXPECT_EQ(seen, (std::vector<std::string> {"65:a", "16:-"}));
    EXPECT_EQ(keysUp, (std::vector<int> {'A', 16}));
}

TEST(GameApplication, StaticAccessorsGoThroughTheGlobalPointer) {
    // Without an application the accessor returns null instead of following the pointer. This also
    // relies on earlier tests having left the pointer empty.
    EXPECT_EQ(QVX::CGameApplication::GetConfig(), nullptr);
    {
        QVX::CGameApplication app;
        QVX::g_pApplication = &app;
        EXPECT_EQ(QVX::CGameApplication::GetConfig(), &app.GetConfigStore());
        EXPECT_EQ(QVX::CGameApplication::GetLog(), &QVX::GetLog());
        EXPECT_EQ(QVX::CGameApplication::GetTimeManager(), &app.GetTimer());
    }
    // Nothing here resets the pointer, so the application's destructor must have cleared it.
    EXPECT_EQ(QVX::g_pApplication, nullptr);
}

TEST(GameApplication, StartUpReadsTheSampleStringsAndFontsAndTitlesTheWindow) {
    QVX::CGameApplication app;
    // InitEngine has to come first: it loads the strings and settings that the title and the paths
    // below are taken from.
    ASSERT_TRUE(app.InitEngine());
    // The sample sets "lux": the collector's edition's title.
    EXPECT_EQ(app.GetWindowTitle(), app.GetStrings().GetText("common_window_title"));
    EXPECT_EQ(app.GetWindowTitle(), u"Morvane: Collector's Edition");
    app.GetFonts().Init(app.GetResources());
    app.GetFonts().LoadFonts(app.GetFontsPath());
    EXPECT_NE(app.GetFonts().GetFont("dejavu_sans_20"), nullptr);
}

TEST(GameApplication, TheLogGoesToTheStateFolderNotTheResourceFolder) {
    TempDir dir;
    // Declared between dir and the application, so the variable is set before the application
    // starts and is restored only after it has been destroyed.
    const ScopedEnv state("XDG_STATE_HOME", dir.Path().c_str());
    QVX::CGameApplication app;
    ASSERT_TRUE(app.InitEngine());  // the sample configuration sets "use_log"
    EXPECT_EQ(app.GetLogFolder(), dir.Path().string() + "/Zenthra/Morvane/");  // the sample names its company and product
    QVX::GetLog().Write("a line");
    EXPECT_NE(ReadWholeFile(dir.Path() / "Zenthra" / "Morvane" / "log.html").find("a line"), std::string::npos);
    QVX::GetLog().Close();  // the application's log outlives it
}

TEST(GameApplication, InstallsItsServicesFromInitEngineUntilItEnds) {
    {
        QVX::CGameApplication app;
        ASSERT_TRUE(app.InitEngine());
        const QVX::SEngineServices& services = QVX::SEngineServices::Get();
        // The addresses are compared because the installed record must be the application's own: a
        // copy would miss changes made later.
        EXPECT_EQ(&services, &app.GetServices());
        EXPECT_EQ(services.cache, app.GetResources());
        EXPECT_EQ(services.files, app.GetFileSystem());
        EXPECT_EQ(services.render, &app.GetRender());
        EXPECT_EQ(services.sounds, &app.GetSound());
        EXPECT_EQ(services.strings, &app.GetStrings());
        EXPECT_EQ(services.fonts, &app.GetFonts());
        // A resize is seen through the record.
        ASSERT_NE(services.canvasSize, nullptr);
        // GetRequestedSize returns a reference and the record points at the same object, so the
        // assignment needs no further call to be seen.
        app.GetRequestedSize() = QVX::Vector(800.0f, 600.0f, 0.0f);
        EXPECT_EQ(*services.canvasSize, app.GetRequestedSize());
        // The draw walk draws with the application's renderer.
        EXPECT_EQ(app.GetRenderState().GetRender(), &app.GetRender());
        // A sample layout loads through the application's cache.
        app.GetTextures().Init();
        QVX::stratum::ui::CBaseWidget* root = QVX::stratum::ui::CBaseWidget::Create();
        root->LoadFromXML("xml/screens/layout_sample.xml");
        EXPECT_FALSE(root->GetChildren().empty());
        root->Destroy();
        // Destroy and Flush both run inside the block, while the application and the services that
        // the widgets used are still alive.
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    }
    // Get still returns a usable record after the application has ended, but its pointers are
    // empty, so nothing refers to the destroyed cache.
    EXPECT_EQ(QVX::SEngineServices::Get().cache, nullptr);
}

}  // namespace
