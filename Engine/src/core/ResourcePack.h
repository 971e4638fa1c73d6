#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/FileSystem.h"

namespace QVX {

// The read-only archive "game.pack": a header, an index of 264-byte entries, a directory
// table in XML, then the files' bytes as they are. Every number is 32-bit little-endian.
// The pack is outside input: everything in it is checked before it is used.
class CResourcePack {
public:
    struct SEntry {
        uint32_t size = 0;
        uint32_t offset = 0;
    };
    enum class EOpenResult { Missing, Refused, Opened };

    static constexpr char kMagic[] = "QVXPACK";
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kEntrySize = 264;
    static constexpr size_t kNameSize = 256;

    CResourcePack() = default;
    ~CResourcePack();
    CResourcePack(const CResourcePack&) = delete;
    CResourcePack& operator=(const CResourcePack&) = delete;

    // Missing when the file cannot be opened (silent); Refused with a console message when
    // it is not a valid pack; the pack then stays closed.
    EOpenResult Open(const std::string& path);
    // Checks and loads a pack held in memory, for tools and the fuzzer; the pack reads
    // nothing afterwards (Read finds nothing), only the index and table are kept.
    bool Parse(const uint8_t* data, size_t size, std::string& error);
    void Close();
    bool IsOpen() const { return m_open; }

    // The bytes of exactly this path; not-found when absent or when the read comes up short.
    // The index keeps names in their normal spelling (NormalizeResourcePath).
    // Safe to call from several threads at once.
    SFileData Read(const std::string& path) const;
    // A copy of the table's list for exactly this folder; empty when closed or not listed.
    std::vector<std::string> ListDirectory(const std::string& folder) const;
    bool Contains(const std::string& path) const { return m_index.count(path) != 0; }

    const std::map<std::string, SEntry>& Index() const { return m_index; }
    const std::map<std::string, std::vector<std::string>>& Directories() const { return m_directories; }

private:
    bool ParseIndex(const uint8_t* index, size_t size, uint64_t fileSize, std::string& error);
    void ParseDirectoryTable(const char* text, size_t size);

    bool m_open = false;
    std::map<std::string, SEntry> m_index;
    std::map<std::string, std::vector<std::string>> m_directories;
    int m_fd = -1;
};

}  // namespace QVX
