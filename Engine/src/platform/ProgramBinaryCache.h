#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace QVX::platform {

// Linked GL programs kept on disk between runs, so a start links from the driver's own binary
// instead of compiling GLSL (a process's first compile sets up the whole compiler, about ten
// milliseconds). Keyed by the driver's names and the program's sources: a file another driver
// made, or a damaged one, does not load, and the program is compiled and stored again.
// Needs the current GL context of the device that uses it.
class CProgramBinaryCache {
public:
    // Files go to the folder (made when first written); an empty folder keeps nothing.
    explicit CProgramBinaryCache(std::string folder = {}) : m_folder(std::move(folder)) {}

    bool IsEnabled() const { return !m_folder.empty(); }
    // The key of a program: the driver's vendor, renderer and version, then both sources.
    static std::string Key(const char* vertexSource, const char* fragmentSource);
    // Gives `program` the binary stored under the key; false when there is none or it does not
    // link, and then the program is as it was.
    bool Load(const std::string& key, uint32_t program) const;
    // Stores the linked program's binary under the key; a failure only costs the next start.
    void Store(const std::string& key, uint32_t program) const;
    // The file a key is stored in.
    std::string FileFor(const std::string& key) const;

    // $XDG_CACHE_HOME/morvane/programs, else ~/.cache/morvane/programs.
    static std::string DefaultFolder();

private:
    std::string m_folder;
};

}  // namespace QVX::platform
