/*
 * Drives CScenesManager one simulated frame at a time and checks scene switches, developer keys,
 * statistics and the clean-up at the end of a frame. Most expectations rest on the order inside
 * the fixture's Frame: Update, Draw, AfterDraw, then the registry's Flush. A widget dropped in a
 * frame is therefore deleted by that frame's Flush, while the texture it held waits for the next
 * AfterDraw. Log entries written by the probes show which widgets a frame reached and in what
 * order, and the fake clock makes the measured times exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ScenesManagerSupport.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "managers/SceneMutex.h"
#include "ui/TextWidget.h"

using namespace scenes_test;
using QVX::Vector;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

// The fixture's SetUp has already called Init, so this looks at a manager that has been given no
// scene yet.
TEST_F(ScenesTest, InitBuildsRootStatisticsAndCursor) {
    CBaseWidget* root = scenes->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsUpdatable());
    EXPECT_TRUE(root->IsCatchTouch());
    ASSERT_NE(scenes->GetStatistics(), nullptr);
    EXPECT_FALSE(scenes->GetStatistics()->IsVisible());
    EXPECT_EQ(scenes->GetStatistics()->GetParent(), root);
    EXPECT_EQ(scenes->GetStatistics()->GetFont(), Font("test"));
    EXPECT_EQ(scenes->GetStatistics()->GetScale(), Vector(0.75f, 0.75f, 0.75f));
    ASSERT_NE(scenes->GetCursor(), nullptr);
    EXPECT_EQ(scenes->GetCursor()->GetHotSpotType(), QVX::HS_UL);
    EXPECT_EQ(scenes->GetScene(), nullptr);
}

TEST_F(ScenesTest, OldSceneGoesAtTheFrameEndItsTexturesAFrameLater) {
    WriteSolidPng("images/old.png", 8, 8);
    bool oldGone = false;
    Tracked* old = Tracked::Create("old", &oldGone);
    old->AddChild(CImageWidget::CreateWithTexture("images/old.png"));
    scenes->SetScene(old);
    Frame();
    // Counted while the old scene still holds its image, so the texture's release shows later as
    // exactly one entry fewer.
    const size_t cached = CachedCount();

    CBaseWidget* next = CBaseWidget::Create();
    scenes->SetScene(next);
    EXPECT_EQ(scenes->GetScene(), next);
    // SetScene detaches the old scene at once, but its deletion waits for the Flush that ends the
    // next Frame.
    EXPECT_EQ(old->GetParent(), nullptr);
    EXPECT_FALSE(oldGone);
    Frame();
    EXPECT_TRUE(oldGone);
    // The image gave its texture back while being deleted; the cache frees it one frame on.
    EXPECT_EQ(CachedCount(), cached);
    // The first Frame ran AfterDraw before the Flush that deleted the image, so this second
    // AfterDraw is the earliest that can free the texture.
    Frame();
    EXPECT_EQ(CachedCount(), cached - 1);
}

TEST_F(ScenesTest, TwoSwitchesDuringTheUpdateDeleteBothAndDrawNeither) {
    std::vector<std::string> log;
    bool firstGone = false, secondGone = false;
    Probe* current = Probe::Create("current", &log);
    scenes->SetScene(current);
    Frame();
    std::vector<CBaseWidget*> told;
    // Installed after current is in place, so told holds just the three switches made below.
    scenes->SetSceneChangedHook([&](CBaseWidget* scene) { told.push_back(scene); });

    Tracked* first = Tracked::Create("first", &firstGone);
    Tracked* second = Tracked::Create("second", &secondGone);
    Probe* last = Probe::Create("last", &log);
    bool switched = false;
    current->onUpdate = [&](Probe*) {
        // Lets the switches happen once: first and second are deleted by the end of this frame and
        // must not be set again.
        if (switched) return QVX::stratum::ui::ReturnCodes_NotHandled;
        switched = true;
        scenes->SetScene(first);
        scenes->SetScene(second);
        scenes->SetScene(last);
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    };
    log.clear();
    Frame();
    // Replaced during the update, the old scene is off the root before the drawing.
    EXPECT_EQ(log, (std::vector<std::string>{"u:current"}));
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(told, (std::vector<CBaseWidget*>{first, second, last}));
    // The last scene was neither updated nor drawn in the frame of the switch; its first full
    // round is the next frame.
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"u:last", "d:last", "a:last"}));
    // Above every scene, however many switches raised it.
    EXPECT_EQ(scenes->GetRoot()->GetChildren().back(), scenes->GetStatistics());
}

TEST_F(ScenesTest, PersistentWindowSurvivesItsScene) {
    std::vector<std::string> log;
    CBaseWidget* old = CBaseWidget::Create();
    Probe* window = MakeProbe("window", &log);
    window->SetPersistent(true);
    old->AddChild(window);
    scenes->SetScene(old);
    Frame();

    CBaseWidget* next = CBaseWidget::Create();
    scenes->SetScene(next);
    Frame();
    // Not deleted (drawn below), only detached; its owner keeps it from now on.
    EXPECT_EQ(window->GetParent(), nullptr);
    // Being a child of the new scene is all the window needs to be updated and drawn again.
    next->AddChild(window);
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"u:window", "d:window", "a:window"}));
    // Handed back to the registry, so the fixture's clean-up deletes it.
    window->SetPersistent(false);
    widget_test::CWidgetRegistry::GetInstance().Register(window);
}

TEST_F(ScenesTest, UnregisteredNameKeepsTheSceneWithAnError) {
    CBaseWidget* current = CBaseWidget::Create();
    scenes->SetScene(current);
    int made = 0;
    scenes->RegisterScene("known", [&] {
        ++made;
        return nullptr;  // a creator that fails keeps the scene too
    });
    const std::string printed = widget_test::CaptureStdout([&] {
        scenes->ChangeScene("unknown");
        scenes->ChangeScene("known");
    });
    EXPECT_NE(printed.find("unknown"), std::string::npos) << printed;
    // A count of one shows that the creator of "known" did run, so it was its null result that
    // left the current scene in place.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(scenes->GetScene(), current);
    // Registering a name again replaces its creator, so the same ChangeScene call now succeeds.
    scenes->RegisterScene("known", [] { return CBaseWidget::Create(); });
    scenes->ChangeScene("known");
    EXPECT_NE(scenes->GetScene(), current);
}

TEST_F(ScenesTest, TheCursorIsDrawnLastAtThePointerWhileThePlayerWantsIt) {
    std::vector<std::string> log;
    Probe* cursor = MakeProbe("cursor", &log);
    scenes->SetCursor(cursor);
    scenes->SetScene(Probe::Create("scene", &log));
    app.GetInput().SetMousePosition(120, -40, false);
    Frame();
    // There is no "u:cursor" entry: the manager draws the cursor itself, after the tree, and does
    // not update it.
    EXPECT_EQ(log, (std::vector<std::string>{"u:scene", "d:scene", "a:scene", "d:cursor", "a:cursor"}));
    EXPECT_EQ(cursor->GetPosition(), Vector(120, -40, 0));
    // Drawn in canvas coordinates, whatever the tree left on the stack.
    EXPECT_EQ(cursor->drawTop, QVX::Matrix3::Identity());

    Player()->SetCustomCursor(false);
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"u:scene", "d:scene", "a:scene"}));
}

// ---- developer keys ----

struct KeyCase {
    // The name serves as the suffix of the generated test and as the text printed on failure. The
    // next three fields are the input; the four flags after them are the expected effects.
    const char* name;
    bool cheats;
    bool shift;
    int key;
    // What should have happened.
    bool statistics, reload, cursorToggled, windowed;
};

// Without this operator, GoogleTest would print the raw bytes of the struct when a case fails.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class ScenesKeyTest : public ScenesTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScenesKeyTest, KeysActOnlyWithCheatsAndShift) {
    const KeyCase& c = GetParam();
    std::vector<int> seen;
    CBaseWidget* scene = CBaseWidget::Create();
    scene->SetListener([&](CBaseWidget*, QVX::stratum::ui::CBaseWidget_EventType kind,
                           QVX::stratum::ui::CBaseWidget_EventData data) {
        if (kind == QVX::stratum::ui::WidgetEvent_KeyUp) seen.push_back(data.keyCode);
        return QVX::stratum::ui::ReturnCodes_Handled;
    });
    scenes->SetScene(scene);
    // Starts at the wide size, so a working toggle shows as a width of 1024 and an ignored key
    // leaves 1366.
    app.SetWindowedSize(Vector(1366, 768, 0));
    Cheats(c.cheats);

    Key(c.key, c.shift);
    // The tree hears every key first, and its answer stops nothing.
    EXPECT_EQ(seen, (std::vector<int>{c.key}));
    EXPECT_EQ(scenes->GetStatistics()->IsVisible(), c.statistics);
    EXPECT_EQ(scenes->IsReloadRequested(), c.reload);
    EXPECT_EQ(Player()->IsCustomCursor(), !c.cursorToggled);
    // One toggle takes the custom cursor away and reports false, meaning the system cursor is no
    // longer hidden. Without a toggle the list stays empty, which also shows that Init reports
    // nothing.
    EXPECT_EQ(systemCursorHidden, c.cursorToggled ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(app.GetWindowedSize().x, c.windowed ? 1024.0f : 1366.0f);
}

// Key 192 needs cheats alone, so it acts with and without Shift. Keys 82, 75 and 86 need both, and
// each has a case that lacks Shift. Key 67 is expected to cause none of the four effects even with
// both.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScenesKeyTest,
    ::testing::Values(KeyCase{"CheatsOffStatistics", false, false, 192, false, false, false, false},
                      KeyCase{"CheatsOffShiftReload", false, true, 82, false, false, false, false},
                      KeyCase{"CheatsOffShiftCursor", false, true, 75, false, false, false, false},
                      KeyCase{"NoShiftStatistics", true, false, 192, true, false, false, false},
                      KeyCase{"NoShiftReload", true, false, 82, false, false, false, false},
                      KeyCase{"NoShiftCursor", true, false, 75, false, false, false, false},
                      KeyCase{"NoShiftWindowed", true, false, 86, false, false, false, false},
                      KeyCase{"ShiftStatistics", true, true, 192, true, false, false, false},
                      KeyCase{"ShiftReload", true, true, 82, false, true, false, false},
                      KeyCase{"ShiftCursor", true, true, 75, false, false, true, false},
                      KeyCase{"ShiftWindowed", true, true, 86, false, false, false, true},
                      KeyCase{"ShiftConsole", true, true, 67, false, false, false, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ScenesTest, ShiftKTogglesTheCursorBothWays) {
    Cheats(true);
    app.GetInput().SetMousePosition(30, 40, false);
    Key(CScenesManager::kKeyCursor, true);
    EXPECT_FALSE(scenes->GetCursor()->IsVisible());
    // No Frame runs in this test, so the cursor's position of (30, 40) must come from the key
    // handling and not from a draw.
    Key(CScenesManager::kKeyCursor, true);
    EXPECT_TRUE(Player()->IsCustomCursor());
    EXPECT_TRUE(scenes->GetCursor()->IsVisible());
    EXPECT_EQ(scenes->GetCursor()->GetPosition(), Vector(30, 40, 0));
    EXPECT_EQ(systemCursorHidden, (std::vector<bool>{false, true}));
}

TEST_F(ScenesTest, ShiftVTogglesTheWindowedWidth) {
    Cheats(true);
    // The opposite direction to the table's case, which goes from 1366 to 1024; here the height is
    // checked too.
    app.SetWindowedSize(Vector(1024, 600, 0));
    Key(CScenesManager::kKeyWindowed, true);
    EXPECT_EQ(app.GetWindowedSize(), Vector(1366, 768, 0));
}

TEST_F(ScenesTest, ShiftRRebuildsTheSameSceneObject) {
    BuildingScene* scene = BuildingScene::Create();
    scenes->SetScene(scene);
    Frame();
    CBaseWidget* part = scene->GetChildByName("part1", false);
    ASSERT_NE(part, nullptr);
    Cheats(true);
    // The key only leaves a request; the rebuild happens in the Frame below, which also clears the
    // request.
    Key(CScenesManager::kKeyReload, true);
    // Switched off after the request, so that finding it on again below proves the reload restores
    // it.
    scene->SetUpdatable(false);
    Frame();
    EXPECT_EQ(scenes->GetScene(), scene);
    EXPECT_EQ(scene->inits, 2);
    EXPECT_EQ(scene->reloads, 1);
    // The old part has been deleted by now, so its pointer is used as a key for the lookup and
    // must not be dereferenced.
    EXPECT_FALSE(widget_test::CWidgetRegistry::GetInstance().IsLive(part));
    EXPECT_EQ(scene->GetChildByName("part1", false), nullptr);
    EXPECT_NE(scene->GetChildByName("part2", false), nullptr);
    EXPECT_TRUE(scene->IsUpdatable());
    EXPECT_FALSE(scenes->IsReloadRequested());
}

TEST_F(ScenesTest, ShiftFKeepsHeldTexturesDrawableAndFreesThemOnceUnheld) {
    WriteSolidPng("images/held.png", 8, 8);
    CBaseWidget* scene = CBaseWidget::Create();
    CImageWidget* image = CImageWidget::CreateWithTexture("images/held.png");
    scene->AddChild(image);
    scenes->SetScene(scene);
    Frame();
    QVX::CTextureResource* held = image->GetTextureResource();
    ASSERT_NE(held, nullptr);
    const QVX::CTexture* texture = held->texture;

    Cheats(true);
    Key(CScenesManager::kKeyForget, true);
    // Forgetting empties the cache's count even though widgets still hold some of the textures.
    EXPECT_EQ(CachedCount(), 0u);
    // Drops earlier records, so the draw calls examined below all come from after the forgetting.
    device->ResetRecords();
    // Two frames, because a release takes until the second one to free a texture; a wrongly
    // released one would be gone by then.
    Frame();
    Frame();
    // Still owned and still drawn from the same texture.
    EXPECT_EQ(image->GetTextureResource(), held);
    EXPECT_EQ(held->texture, texture);
    bool drawn = false;
    for (const auto& call : device->GetDrawCalls()) drawn = drawn || call.texture != 0;
    EXPECT_TRUE(drawn);

    // The next request is a fresh copy; the forgotten one goes a frame after its holder.
    CImageWidget* again = MakeImage("images/held.png");
    EXPECT_NE(again->GetTextureResource(), held);
    // Clears out whatever nobody holds before counting, so that later a drop of one can be put
    // down to the image alone.
    cache.ReleaseUnused();
    const size_t stillHeld = cache.GetForgottenCount();  // the image's and the statistics font's
    // Replacing the scene drops the image: the first Frame deletes it in its Flush, the second
    // frees the forgotten texture in AfterDraw.
    scenes->SetScene(CBaseWidget::Create());
    Frame();
    EXPECT_EQ(cache.GetForgottenCount(), stillHeld);
    Frame();
    EXPECT_EQ(cache.GetForgottenCount(), stillHeld - 1);
}

// ---- statistics ----

TEST_F(ScenesTest, StatisticsFillTheSlotsInOrderOncePerSecond) {
    Probe* scene = Probe::Create("scene");
    WriteSolidPng("images/box.png", 4, 4);
    scene->AddChild(CImageWidget::CreateWithTexture("images/box.png"));
    // Each update costs 2 ms of the fake clock, each draw 3 ms.
    scene->onUpdate = [this](Probe*) {
        clock->Advance(2.0);
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    };
    scene->onDraw = [this](Probe*, QVX::CRenderState&) { clock->Advance(3.0); };
    scenes->SetScene(scene);
    Cheats(true);
    // Shift is not needed for this key; the text is rebuilt only while the statistics are visible.
    Key(CScenesManager::kKeyStatistics, false);
    ASSERT_TRUE(scenes->GetStatistics()->IsVisible());
    const std::u16string before = scenes->GetStatistics()->GetText();

    // Two updates add up to 0.8 s, short of a second, so the text must not change yet.
    Frame(0.4f);
    Frame(0.4f);
    EXPECT_EQ(scenes->GetStatistics()->GetText(), before);
    // Taken from the second frame, the last one finished when the third frame's update measures.
    const int drawCalls = render.GetLastFrameDrawCalls();
    const int triangles = render.GetLastFrameTriangles();
    // Reaches 1.2 s: measured in its update, before its draw. The update average divides the
    // time of the updates before this one by all three: this one's time is summed after.
    Frame(0.4f);
    const std::string text = QVX::Utf16ToUtf8(scenes->GetStatistics()->GetText());
    // FPS is the number of draws since the last measurement, 2, and is not divided by the 1.2 s.
    // Update is 2 x 2 ms over 3 updates, 1.33333, and Draw is 2 x 3 ms over 2 draws, 3. Memory
    // depends on the machine, so any positive whole number matches.
    const std::regex expected("Draw Calls: " + std::to_string(drawCalls) + "\nPoly Count: " +
                              std::to_string(triangles) + "\nFPS: 2\nMemory: [1-9][0-9]*mb\nUpdate: 1.33333\nDraw: 3");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    EXPECT_GT(triangles, 0);

    // The 0.2 s over the second were dropped: 0.9 s more is not yet a second (carried, it would
    // measure the one draw since), and 0.1 s more is, with the two draws since.
    Frame(0.9f);
    // Still the first measurement's value, as only 0.9 s have been counted since.
    EXPECT_FLOAT_EQ(scenes->GetFramesPerSecond(), 2.0f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(scenes->GetFramesPerSecond(), 2.0f);
    EXPECT_FLOAT_EQ(scenes->GetDrawAverage(), 3.0f);
}

TEST_F(ScenesTest, ASecondWithoutDrawsMeasuresZero) {
    Cheats(true);
    Key(CScenesManager::kKeyStatistics, false);
    // Update is called without Draw, and 0.5 + 0.5 reaches exactly one second, which is enough to
    // trigger a measurement.
    scenes->Update(0.5f);
    scenes->Update(0.5f);
    const std::string text = QVX::Utf16ToUtf8(scenes->GetStatistics()->GetText());
    EXPECT_NE(text.find("FPS: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDraw: 0"), std::string::npos) << text;
    // With no draws to divide by, the average must come out as a plain zero.
    EXPECT_EQ(scenes->GetDrawAverage(), 0.0f);
}

TEST_F(ScenesTest, HiddenStatisticsMeasureWithoutRebuildingTheText) {
    const std::u16string before = scenes->GetStatistics()->GetText();
    Frame(0.6f);
    Frame(0.6f);
    // The measurement falls in the second update, at 1.2 s, when only the first frame has been
    // drawn.
    EXPECT_FLOAT_EQ(scenes->GetFramesPerSecond(), 1.0f);
    EXPECT_EQ(scenes->GetStatistics()->GetText(), before);
}

// ---- the end of the frame and the loader's lock ----

TEST_F(ScenesTest, FlushesQueueOneCleanUpForTheNextFrame) {
    WriteSolidPng("images/unheld.png", 4, 4);
    CImageWidget* image = MakeImage("images/unheld.png");
    const size_t cached = CachedCount();
    image->Destroy();
    widget_test::CWidgetRegistry::GetInstance().Flush();
    // Flush deleted the image and left one request with the manager; the texture stays cached
    // until AfterDraw carries that request out.
    EXPECT_EQ(scenes->GetRequestCount(), 1u);
    EXPECT_EQ(CachedCount(), cached);
    scenes->AfterDraw();
    EXPECT_EQ(scenes->GetRequestCount(), 0u);
    EXPECT_EQ(CachedCount(), cached - 1);
}

TEST_F(ScenesTest, TheEndOfTheFrameWaitsForTheLoaderThread) {
    std::atomic<bool> holding{false}, release{false}, ended{false};
    std::thread loader([&] {
        // SceneMutex is recursive, so it has to be held by another thread: AfterDraw called from
        // the owning thread would pass straight through.
        std::lock_guard<std::recursive_mutex> lock(QVX::stratum::managers::SceneMutex);
        holding = true;
        while (!release) std::this_thread::yield();
    });
    while (!holding) std::this_thread::yield();
    // Started once the loader surely holds the lock; otherwise AfterDraw could get in first and
    // finish.
    std::thread frameEnd([&] {
        scenes->AfterDraw();
        ended = true;
    });
    // Gives the thread time to reach the lock, so that an AfterDraw that does not wait would have
    // set ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // This must not be an ASSERT: returning here would destroy two joinable threads, which
    // terminates the program.
    EXPECT_FALSE(ended);
    // Has to come before the joins, as the loader spins until it is set and AfterDraw waits for
    // the loader.
    release = true;
    loader.join();
    frameEnd.join();
    EXPECT_TRUE(ended);
}

}  // namespace
