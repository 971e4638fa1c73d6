/*
 * Turns the user's editor setting into argument vectors and runs them one by one, waiting for
 * each. TextEditorCommands only builds the vectors and reads no environment, so it can be checked
 * alone; EditFilesAndWait passes it the variables and hands each run to RunAndWait.
 */
#include "platform/TextEditor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace QVX::platform {

namespace {

// Starts one argument vector and waits for it, through signals that cut the wait short.
bool RunAndWait(std::vector<std::string> words, std::string& error) {
    // The pointers lead into the strings of words, which must stay unchanged until the spawn; the
    // null ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself and need not set errno.
    if (const int failed = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        error = "cannot start '" + words[0] + "': " + std::strerror(failed);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("cannot wait for the editor: ") + std::strerror(errno);
            return false;
        }
    }
    // An editor killed by a signal counts as failed, like one with a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "'" + words[0] + "' ended with a failure";
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::vector<std::string>> TextEditorCommands(const std::vector<std::string>& files, const char* visual,
                                                         const char* editor) {
    std::vector<std::string> program;
    // A variable of blanks yields no words, so the next is tried: visual "  " and editor "vim -n"
    // with files a and b give one run, vim -n a b.
    for (const char* chosen : {visual, editor}) {
        if (!chosen) continue;
        std::istringstream words(chosen);
        for (std::string word; words >> word;) program.push_back(word);
        if (!program.empty()) break;
    }
    std::vector<std::vector<std::string>> runs;
    if (files.empty()) return runs;
    if (program.empty()) {
        // The desktop opener takes a single file.
        for (const std::string& file : files) runs.push_back({"xdg-open", file});
        return runs;
    }
    program.insert(program.end(), files.begin(), files.end());
    runs.push_back(std::move(program));
    return runs;
}

std::vector<std::string> TextEditorCommand(const std::string& file, const char* visual, const char* editor) {
    // One file gives exactly one run on either path, so front() has an element.
    return TextEditorCommands({file}, visual, editor).front();
}

bool EditFilesAndWait(const std::vector<std::string>& files, std::string& error) {
    if (files.empty()) {
        error = "no file to edit";
        return false;
    }
    for (std::vector<std::string>& run : TextEditorCommands(files, std::getenv("VISUAL"), std::getenv("EDITOR")))
        if (!RunAndWait(std::move(run), error)) return false;
    return true;
}

bool EditFileAndWait(const std::string& file, std::string& error) {
    return EditFilesAndWait(std::vector<std::string>{file}, error);
}

}  // namespace QVX::platform
