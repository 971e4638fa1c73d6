/*
 * Checks how the command line of a text editor is chosen and that editing waits for the editor to
 * end. VISUAL comes before EDITOR, and xdg-open is used when neither names a program. The tables
 * test the pure functions that build argument lists; the last test starts real programs through
 * the environment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/TextEditor.h"

using QVX::platform::EditFileAndWait;
using QVX::platform::TextEditorCommand;
using QVX::platform::TextEditorCommands;

namespace {

// A null pointer stands for a variable that is not set, and argv is the full expected argument
// list, program first.
struct EditorCase {
    const char* name;
    const char* visual;
    const char* editor;
    std::vector<std::string> argv;
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

class EditorCommandCases : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorCommandCases, ChoosesTheProgramAndSplitsItsWords) {
    const EditorCase& c = GetParam();
    // The editor setting is split at spaces, but the file name must stay one argument although it
    // contains a space.
    EXPECT_EQ(TextEditorCommand("a b.lua", c.visual, c.editor), c.argv);
}

// An empty EDITOR counts as unset, just as a blank VISUAL does.
INSTANTIATE_TEST_SUITE_P(
    TextEditor, EditorCommandCases,
    ::testing::Values(EditorCase{"VisualFirst", "gvim -f", "nano", {"gvim", "-f", "a b.lua"}},
                      EditorCase{"EditorWithoutVisual", nullptr, "emacs  -nw ", {"emacs", "-nw", "a b.lua"}},
                      EditorCase{"BlankVisualCountsAsUnset", "  ", "nano", {"nano", "a b.lua"}},
                      // No shell: a separator or a substitution is only a word.
                      EditorCase{"NoShell", "vi;rm $HOME", nullptr, {"vi;rm", "$HOME", "a b.lua"}},
                      EditorCase{"NeitherGivesTheDesktopOpener", nullptr, "", {"xdg-open", "a b.lua"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FilesCase {
    const char* name;
    const char* visual;
    const char* editor;
    std::vector<std::string> files;
    // One inner list is one program start.
    std::vector<std::vector<std::string>> runs;
};

void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

class EditorFilesCases : public ::testing::TestWithParam<FilesCase> {};

TEST_P(EditorFilesCases, GivesEveryFileInOrder) {
    const FilesCase& c = GetParam();
    EXPECT_EQ(TextEditorCommands(c.files, c.visual, c.editor), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    TextEditor, EditorFilesCases,
    ::testing::Values(
        FilesCase{"OneRunWithAllFiles", "gvim -f", "nano", {"/t/store.lua", "/t/a b.lua", "/t/init.lua"},
                  {{"gvim", "-f", "/t/store.lua", "/t/a b.lua", "/t/init.lua"}}},
        FilesCase{"EditorWithoutVisual", "", "emacs -nw", {"/t/x.lua", "/t/y.lua"}, {{"emacs", "-nw", "/t/x.lua", "/t/y.lua"}}},
        // The desktop opener takes one file a run.
        FilesCase{"OpenerOnceAFile", nullptr, nullptr, {"/t/x.lua", "/t/y.lua"},
                  {{"xdg-open", "/t/x.lua"}, {"xdg-open", "/t/y.lua"}}},
        FilesCase{"NoFilesNoRun", "gvim", nullptr, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditor, WaitsForTheEditorAndReportsOneThatCannotStart) {
    TempDir dir;
    const std::string file = (dir.Path() / "debug script.lua").string();
    std::ofstream(file) << "print(1)\n";
    std::string error;
    {
        // Stands in for an editor: it rewrites the file and ends.
        ScopedEnv visual("VISUAL", "truncate -s 3");
        ASSERT_TRUE(EditFileAndWait(file, error)) << error;
    }
    // The size is read right after the call, so it is 3 only if the call waited for the program to
    // finish.
    EXPECT_EQ(std::filesystem::file_size(file), 3u);
    {
        ScopedEnv visual("VISUAL", "no-such-editor-here");
        EXPECT_FALSE(EditFileAndWait(file, error));
        // The message must name the program, so the user can see which setting is wrong.
        EXPECT_NE(error.find("no-such-editor-here"), std::string::npos) << error;
    }
    {
        // This program does start but exits with a non-zero code, which must also count as
        // failure.
        ScopedEnv visual("VISUAL", "false");
        EXPECT_FALSE(EditFileAndWait(file, error));
    }
}

}  // namespace
