#include "frontend/ProgramEntry.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "core/Logger.h"
#include "core/SineTable.h"
#include "core/ValuesStore.h"

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

// The executable's folder + "Resources/", else two levels up (a build tree beside the data).
bool EnterResourceFolder() {
    std::error_code ec;
    const auto exeDir = ExecutableFolder();
    for (const auto& candidate : {exeDir / "Resources", exeDir / ".." / ".." / "Resources"}) {
        if (std::filesystem::is_directory(candidate, ec)) {
            std::filesystem::current_path(candidate, ec);
            if (!ec) return true;
        }
    }
    return false;
}

}  // namespace

int ProgramEntry() {
    QVX::CLogger& log = QVX::GetLog();
    if (!EnterResourceFolder()) {
        log.WriteError("resource folder not found beside the executable");
        return 1;
    }
    QVX::InitSineTable();
    QVX::CValuesStore config;
    config.LoadFromFile("xml/config.xml");
    bool useLog = false;
    config.GetBool("use_log", useLog);
    if (useLog) log.Open("log.txt");
    log.WriteInfo("configuration read from xml/config.xml");
    log.Write("no window is shown yet: the game starts here once the window exists");
    return 0;
}
