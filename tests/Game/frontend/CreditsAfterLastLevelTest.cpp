// The end of the standard set: level 45 of a fixture set (the sample's level 1 under the number
// 45) won, the next level asked for, the credits scroll with the closing message, and once they
// close the map scene opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scripting/ScriptedLevelTest.h"
#include "FrontEndWindowTestSupport.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/WinWindow.h"
#include "objects/ObjectTypes.h"
#include "ui/ButtonWidget.h"

namespace front_end_test {
namespace {

namespace ui = QVX::stratum::ui;

// The sample game's files, with level 1's folder answering for level 45 too.
class CLevelSetFiles : public QVX::CFileSystem {
public:
    CLevelSetFiles() : CFileSystem(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR) {}
    // All four overrides pass their path through Map, so reading, asking and listing agree on what
    // level 45 contains.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode) override {
        return CFileSystem::ReadFile(Map(path), mode);
    }
    bool FileExists(const std::string& path) override { return CFileSystem::FileExists(Map(path)); }
    bool DirectoryExists(const std::string& path) override { return CFileSystem::DirectoryExists(Map(path)); }
    std::vector<std::string> ListDirectory(const std::string& path) override {
        return CFileSystem::ListDirectory(Map(path));
    }

private:
    static std::string Map(const std::string& path) {
        static const std::string from = "xml/levels/45";
        // "xml/levels/45/a.xml" becomes "xml/levels/1/a.xml", and the bare folder "xml/levels/45"
        // becomes "xml/levels/1" because the rest is then empty. Other paths come back unchanged.
        if (path.compare(0, from.size(), from) == 0) return "xml/levels/1" + path.substr(from.size());
        return path;
    }
};

class CreditsAfterLastLevelTest : public FrontEndWindowTest {
protected:
    // Runs once before the first test's SetUp, so the scripts are started for the whole suite.
    static void SetUpTestSuite() { scripted_level::StartScripts(); }
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        // The level's textures and the pooled persons' live for the run, as in the program.
        static QVX::CTextureManager runTextures;
        static CLevelSetFiles runFiles;
        // Refers to the two statics above, so it is made after them and destroyed before them.
        static QVX::CResourceManager runCache(runFiles, &runTextures);
        // Replaces what the base SetUp installed. It has to happen before the configurations are
        // reloaded and the scene is created, so that they work on the run's files.
        services.cache = &runCache;
        services.files = &runFiles;
        services.textures = &runTextures;
        app.GetConfigStore().SetInt("max_workers", 3);
        app.GetConfigStore().SetInt("morvane_version", 4);
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        RegisterObjectTypes();
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
        InstallFrontEndWindows();
        // A bare widget with a name stands for the map scene; the test recognises it by that name.
        RegisterTestScene("map", [] {
            CBaseWidget* map = CBaseWidget::Create();
            map->SetName("map");
            return map;
        });
        // Catches the next scene instead of showing it. The hook holds this fixture, so TearDown
        // takes it out again.
        CSceneDuskmoor::SetSceneSwitch([this](CBaseWidget* next) { switched = next; });
        scene = CSceneDuskmoor::Create();
    }
    void TearDown() override {
        CGameCraftManager::ReleaseShared();
        CCraftWindow::ReleaseShared();
        CSceneDuskmoor::SetSceneSwitch(nullptr);
        CCreditsWindow::ReleaseShared();
        // The scene may have gone during the test, so the registry is asked before the pointer is
        // used. The same holds for the scene caught by the hook.
        if (CWidgetRegistry::GetInstance().IsLive(scene)) scene->Destroy();
        if (switched && CWidgetRegistry::GetInstance().IsLive(switched)) switched->Destroy();
        // Done before the base teardown, while the fixture's services are still in place.
        CWidgetRegistry::GetInstance().Flush();
        FrontEndWindowTest::TearDown();
    }
    void Step() {
        // One frame without drawing: the update runs first, then the changes it left pending are
        // applied, then the registry is flushed. Conditions in RunUntil therefore see the finished
        // state of a frame.
        scene->Update(kFrame);
        scene->ApplyPendingChanges();
        CWidgetRegistry::GetInstance().Flush();
    }
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        // The condition is checked before each step and once more after the last, so one met in
        // the final step still counts, and one already true costs no frame. A condition that is
        // never true simply lets the time pass.
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void ClickInScene(CBaseWidget* widget) {
        // Worked out once, so press and release hit the same point even if the press moves the
        // widget.
        const Vector at = Middle(widget);
        scene->OnMouseDown(at, 0);
        scene->OnMouseUp(at, 0);
        Step();
    }

    CSceneDuskmoor* scene = nullptr;
    CBaseWidget* switched = nullptr;
};

TEST_F(CreditsAfterLastLevelTest, WinningLevel45ShowsTheScrollingCreditsAndThenTheMap) {
    // Loading messages are held back and shown with the assertions below if the level does not
    // come up.
    testing::internal::CaptureStdout();
    scene->LoadLevel(CSceneDuskmoor::kLastLevel, false);
    RunUntil(0.3f, [] { return false; });
    // The level's cover goes first, then the start click.
    RunUntil(0.3f, [this] { return scene->GetLevelPreloader() && scene->GetLevelPreloader()->IsReady(); });
    ClickInScene(scene);
    // Waits for the cover to be gone, so that the second click reaches the level and starts it.
    RunUntil(0.3f, [this] { return !scene->GetLevelPreloader(); });
    ClickInScene(scene);
    const std::string loadOutput = testing::internal::GetCapturedStdout();
    ASSERT_NE(scene->GetWinWindow(), nullptr) << loadOutput;
    ASSERT_FALSE(scene->IsWaitingForStart()) << loadOutput;

    // Every goal met, then the hero reaches the finish: the win window follows.
    scene->OnAllGoalsDone();
    RunUntil(1.0f, [] { return false; });
    scene->Win(false);
    CWinWindow* win = scene->GetWinWindow();
    ASSERT_TRUE(RunUntil(2.0f, [win] { return win->IsShown(); }));
    EXPECT_EQ(profile->GetLevelResults(profile->GetMode())[CSceneDuskmoor::kLastLevel].stars >= 0, true);
    RunUntil(0.5f, [] { return false; });
    auto* next = dynamic_cast<ui::CButtonWidget*>(win->GetChildByTag(CWinWindow::kNextButtonTag, true));
    ASSERT_NE(next, nullptr);
    // Calls the button's callback directly, so this step does not depend on where the button lies
    // on screen.
    next->GetCallback()(next, ui::ButtonEvent_Clicked);

    CCreditsWindow* credits = CCreditsWindow::GetInstance();
    ASSERT_TRUE(RunUntil(3.0f, [credits] { return credits->IsShown(); }));
    EXPECT_EQ(switched, nullptr) << "no level 46";
    EXPECT_EQ(credits->GetParent(), scene);
    // The standard set's end in the edition with more to come: the closing message over them.
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    EXPECT_EQ(dialog->GetParent(), credits);
    EXPECT_TRUE(dialog->IsShown());
    RunUntil(0.3f, [] { return false; });
    CBaseWidget* ok = dialog->GetChildByTag(CConfirmWindow::kOkTag, true);
    ASSERT_NE(ok, nullptr);
    ClickInScene(ok);
    RunUntil(0.5f, [] { return false; });
    EXPECT_EQ(dialog->GetParent(), nullptr);
    // The credits rise while the player reads them.
    const float start = credits->GetScrollBox()->GetPosition().y;
    RunUntil(3.0f, [] { return false; });
    // The position falls as the text rises. At 768 units in 30 s, 3 s bring about 77 units, so 60
    // leaves room for the frame steps.
    EXPECT_LT(credits->GetScrollBox()->GetPosition().y, start - 60.0f);
    EXPECT_EQ(switched, nullptr);

    ClickInScene(credits->GetChildByTag(CCreditsWindow::kCloseTag, true));
    // The map is asked for after the credits close; until then the checks above require that no
    // switch has happened.
    ASSERT_TRUE(RunUntil(2.0f, [this] { return switched != nullptr; }));
    EXPECT_EQ(switched->GetName(), "map");
    EXPECT_EQ(credits->GetParent(), nullptr);
}

}  // namespace
}  // namespace front_end_test
