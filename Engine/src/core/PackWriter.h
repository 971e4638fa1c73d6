#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QVX {

// Builds a "game.pack" (the layout CResourcePack reads): files are stored in the order they
// were added, and a path added twice keeps both entries (the reader lets the later one win).
class CPackWriter {
public:
    // False when the path does not fit an index name (254 bytes) or is empty.
    bool AddFile(const std::string& path, std::vector<uint8_t> bytes);
    bool AddFile(const std::string& path, const std::string& bytes);
    // Adds every regular file under the folder, by "/"-separated relative path, sorted by name,
    // except the relative paths in skip and those already added (so of several folders laid
    // over each other, the first one added holds a path).
    bool AddFolder(const std::string& folder, std::string& error, const std::set<std::string>& skip = {});
    // Replaces the directory table made from the paths (tests and special packs).
    void SetDirectoryTable(std::string xml) { m_table = std::move(xml); }
    void SetVersion(uint32_t version) { m_version = version; }

    // The folders of the added paths, each with the bare names of its files and subfolders.
    std::string MakeDirectoryTable() const;
    // The whole pack; empty when it would pass the 4 GB the offsets can address.
    std::vector<uint8_t> Build() const;
    bool WriteTo(const std::string& path, std::string& error) const;

    size_t GetFileCount() const { return m_files.size(); }

private:
    struct SFile {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    std::vector<SFile> m_files;
    std::optional<std::string> m_table;
    uint32_t m_version = 1;
};

}  // namespace QVX
