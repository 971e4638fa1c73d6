// Outside script editing with a stand-in editor (tests/support/fake_editor.sh as $VISUAL), which
// appends "-- edited <n>" to the n-th file of its command line.
#include "editor/OutsideScriptEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/GameApplication.h"

namespace fs = std::filesystem;

namespace {

// A command with an argument, not just a program's path. Running it through sh means the script
// needs no execute permission, and a test can append further arguments.
const std::string kFakeEditor = "sh " + std::string(MORVANE_SOURCE_DIR) + "/tests/support/fake_editor.sh";

class OutsideEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's resource folder, as the screen gives it: absolute, ending in '/'.
        fs::create_directories(dir.Path() / "Resources");
        app.GetScreen().SetResourceFolder(fs::path(dir.Path() / "Resources/").u16string());
        QVX::g_pApplication = &app;
    }
    void TearDown() override { QVX::g_pApplication = nullptr; }
    fs::path Scratch() const { return dir.Path() / "Tools" / "notepad" / "tmp"; }
    // A folder that was never made counts as empty; the test for it comes first because is_empty
    // throws on a missing path.
    bool ScratchEmpty() const { return !fs::exists(Scratch()) || fs::is_empty(Scratch()); }

    TempDir dir;
    QVX::CGameApplication app;
    // Holds for the whole test, so that the machine's own $EDITOR cannot step in for the $VISUAL a
    // test sets.
    ScopedEnv editor {"EDITOR", nullptr};
    // An object's six scripts, written in this order.
    std::string init = "init()\n", click = "click()\n", beforeTake = "", hit = "hit()\n", afterTake = "after()",
                store = "store()\n";
    // Each entry points at one of the strings above, and Edit puts the result back through that
    // pointer. This is the order of writing; reversed is the order on the command line.
    std::vector<COutsideScriptEditor::SScript> six {{"init.lua", &init},         {"click.lua", &click},
                                                    {"before_take.lua", &beforeTake}, {"hit.lua", &hit},
                                                    {"after_take.lua", &afterTake}, {"store.lua", &store}};
    const std::vector<std::string> reversed {"store.lua",       "after_take.lua", "hit.lua",
                                             "before_take.lua", "click.lua",      "init.lua"};
    std::vector<std::string> Texts() const { return {init, click, beforeTake, hit, afterTake, store}; }
};

TEST_F(OutsideEditingTest, ScratchFolderLiesBesideTheResourceFolder) {
    EXPECT_EQ(COutsideScriptEditor::ScratchFolder(), (dir.Path() / "Tools" / "notepad" / "tmp").string() + "/");
}

TEST_F(OutsideEditingTest, EveryFileComesBackWithItsLineInTheCommandOrder) {
    ScopedEnv visual("VISUAL", kFakeEditor);
    ASSERT_TRUE(COutsideScriptEditor::Edit(six, reversed));
    // store.lua is first on the command line and gets 1, init.lua is sixth and gets 6.
    // after_take.lua has no final line break, so the mark joins its last line; before_take.lua was
    // empty and holds the mark alone.
    const std::vector<std::string> expected {"init()\n-- edited 6\n", "click()\n-- edited 5\n", "-- edited 4\n",
                                             "hit()\n-- edited 3\n",  "after()-- edited 2\n",  "store()\n-- edited 1\n"};
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(ScratchEmpty()) << "scratch files are removed after reading back";

    // A point's two scripts, in the order they are written.
    std::string step = "s", pointInit = "";
    // With an empty order list the files go on the command line as they were written: step.lua
    // first, init.lua second.
    ASSERT_TRUE(COutsideScriptEditor::Edit({{"step.lua", &step}, {"init.lua", &pointInit}}, {}));
    EXPECT_EQ(step, "s-- edited 1\n");
    EXPECT_EQ(pointInit, "-- edited 2\n");
}

// A stale scratch file from another edit must never come back as this edit's script.
TEST_F(OutsideEditingTest, AScratchFileThatCannotBeWrittenStartsNothing) {
    // A folder named hit.lua blocks the fourth of the six writes, so three scratch files already
    // exist when the edit gives up.
    fs::create_directories(Scratch() / "hit.lua");
    const fs::path started = dir.Path() / "started";
    ScopedEnv visual("VISUAL", kFakeEditor + " " + started.string());
    const std::vector<std::string> before = Texts();
    EXPECT_FALSE(COutsideScriptEditor::Edit(six, reversed));
    EXPECT_FALSE(fs::exists(started)) << "the editor was started";
    EXPECT_EQ(Texts(), before);
    // The three files written before the blocked one must be gone again.
    for (const char* written : {"init.lua", "click.lua", "before_take.lua"})
        EXPECT_FALSE(fs::exists(Scratch() / written)) << written;
}

struct NoEditorCase {
    const char* name;
    const char* visual;
};

void PrintTo(const NoEditorCase& c, std::ostream* os) { *os << c.name; }

class NoEditorCases : public OutsideEditingTest, public ::testing::WithParamInterface<NoEditorCase> {};

TEST_P(NoEditorCases, TheScriptsStayAsTheyWere) {
    ScopedEnv visual("VISUAL", GetParam().visual);
    const std::vector<std::string> before = Texts();
    EXPECT_FALSE(COutsideScriptEditor::Edit(six, reversed));
    EXPECT_EQ(Texts(), before);
    EXPECT_TRUE(ScratchEmpty());
}

// Two ways to fail: the command cannot be found, or it starts and ends with a failure status, as
// the standard program false does. Either way the scripts stay and the scratch files go.
INSTANTIATE_TEST_SUITE_P(OutsideEditing, NoEditorCases,
                         ::testing::Values(NoEditorCase {"NoSuchProgram", "no-such-editor-here"},
                                           NoEditorCase {"EditorEndsWithAFailure", "false"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
