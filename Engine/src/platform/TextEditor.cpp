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

std::vector<std::string> TextEditorCommand(const std::string& file, const char* visual, const char* editor) {
    std::vector<std::string> argv;
    for (const char* chosen : {visual, editor}) {
        if (!chosen) continue;
        std::istringstream words(chosen);
        for (std::string word; words >> word;) argv.push_back(word);
        if (!argv.empty()) break;
    }
    if (argv.empty()) argv.push_back("xdg-open");
    argv.push_back(file);
    return argv;
}

bool EditFileAndWait(const std::string& file, std::string& error) {
    std::vector<std::string> words = TextEditorCommand(file, std::getenv("VISUAL"), std::getenv("EDITOR"));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "'" + words[0] + "' ended with a failure";
        return false;
    }
    return true;
}

}  // namespace QVX::platform
