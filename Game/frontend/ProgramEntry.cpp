#include "frontend/ProgramEntry.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "core/EditionMap.h"
#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/ResourcePack.h"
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
    std::error_code ec;
    // The edition map comes first: the pack's own name may be remapped.
    QVX::CEditionMap editions;
    QVX::CFileSystem files(&editions, std::filesystem::current_path(ec).string());
    QVX::CResourceManager cache(files);
    editions.Init(cache, "edition.xml", "xml/editions");
    files.Init();
    QVX::CValuesStore config;
    config.LoadFromFile("xml/config.xml", cache);
    cache.ReleaseUnused();
    bool useLog = false;
    config.GetBool("use_log", useLog);
    if (useLog) log.Open(files, "log.txt");
    log.WriteInfo(files.GetPack().IsOpen() ? "configuration read from xml/config.xml in game.pack"
                                           : "configuration read from xml/config.xml");
    log.Write("no window is shown yet: the game starts here once the window exists");
    return 0;
}
