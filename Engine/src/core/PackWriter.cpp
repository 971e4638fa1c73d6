/*
 * Assembles a resource pack in memory and writes it to disk. The adding methods collect paths and
 * contents in m_files; Build lays them out as header, index, directory table and file data, taking
 * the table set by hand or else the one MakeDirectoryTable derives from the paths. WriteTo saves
 * what Build returns and treats an empty result as a pack that is too large.
 */
#include "core/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "core/FileSystem.h"
#include "core/ResourcePack.h"

namespace QVX {

namespace {

// Stores the lowest byte first whatever the machine's own order: 0x00000102 becomes 02 01 00 00.
// The four bytes starting at at must already exist.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool CPackWriter::AddFile(const std::string& path, std::vector<uint8_t> bytes) {
    // The name, its one trailing character and the terminating zero share 256 bytes.
    if (path.empty() || path.size() > CResourcePack::kNameSize - 2 || path.find('\0') != std::string::npos)
        return false;
    m_files.push_back({path, std::move(bytes)});
    return true;
}

bool CPackWriter::AddFile(const std::string& path, const std::string& bytes) {
    return AddFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

bool CPackWriter::AddFolder(const std::string& folder, std::string& error, const std::set<std::string>& skip) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::set<std::string> added;
    for (const SFile& f : m_files) added.insert(f.path);
    std::vector<std::string> paths;
    // A failure to open the folder or to step onward ends the loop through ec. Files are read only
    // after the walk, so none of this folder's has been added by then.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string path = fs::relative(it->path(), folder, ec).generic_string();
        if (!skip.count(path) && !added.count(path)) paths.push_back(std::move(path));
    }
    if (ec) {
        error = "cannot walk " + folder + ": " + ec.message();
        return false;
    }
    // A directory walk has no fixed order; sorting makes the same folder give the same pack.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        // When a file fails here, those added before it stay in the writer.
        SFileData data = CFileSystem::ReadDiskFile((fs::path(folder) / path).string());
        if (data.notFound) {
            error = "cannot read " + path;
            return false;
        }
        if (!AddFile(path, std::vector<uint8_t>(data.bytes.get(), data.bytes.get() + data.size))) {
            error = "path too long for the pack: " + path;
            return false;
        }
    }
    return true;
}

std::string CPackWriter::MakeDirectoryTable() const {
    std::map<std::string, std::set<std::string>> folders;
    for (const SFile& f : m_files) {
        std::string path = CFileSystem::NormalizePath(f.path);
        // Each pass records the last part under its parent and cuts it off, so parent folders are
        // listed too: "a/b/c.txt" puts c.txt in "a/b", then b in "a". A path without a slash gets
        // no entry.
        for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/')) {
            folders[path.substr(0, slash)].insert(path.substr(slash + 1));
            path.resize(slash);
        }
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("directories");
    for (const auto& [name, files] : folders) {
        pugi::xml_node dir = root.append_child("directory");
        dir.append_attribute("name") = name.c_str();
        for (const std::string& file : files) dir.append_child("file").append_attribute("name") = file.c_str();
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::vector<uint8_t> CPackWriter::Build() const {
    const std::string table = m_table ? *m_table : MakeDirectoryTable();
    const uint64_t indexSize = m_files.size() * CResourcePack::kEntrySize;
    // Summed in 64 bits so that an oversized pack is noticed instead of wrapping round. The 4 is
    // the table's length field.
    uint64_t total = CResourcePack::kHeaderSize + indexSize + 4 + table.size();
    for (const SFile& f : m_files) total += f.bytes.size();
    if (total > UINT32_MAX || indexSize > INT32_MAX) return {};

    // The zero fill also supplies the terminating zero and the padding behind each name.
    std::vector<uint8_t> out(static_cast<size_t>(total), 0);
    std::memcpy(out.data(), CResourcePack::kMagic, sizeof(CResourcePack::kMagic));
    PutU32(out, 8, m_version);
    PutU32(out, 12, static_cast<uint32_t>(indexSize));
    size_t tableAt = CResourcePack::kHeaderSize + static_cast<size_t>(indexSize);
    PutU32(out, tableAt, static_cast<uint32_t>(table.size()));
    std::memcpy(out.data() + tableAt + 4, table.data(), table.size());
    size_t dataAt = tableAt + 4 + table.size();
    // One pass writes both the index entry and its data, so the data lie back to back in index
    // order. Offsets count from the start of the pack, and an empty file has the same offset as
    // the file after it.
    for (size_t i = 0; i < m_files.size(); ++i) {
        const SFile& f = m_files[i];
        size_t entry = CResourcePack::kHeaderSize + i * CResourcePack::kEntrySize;
        std::memcpy(out.data() + entry, f.path.data(), f.path.size());
        // The reader drops the name's last character.
        out[entry + f.path.size()] = '*';
        PutU32(out, entry + CResourcePack::kNameSize, static_cast<uint32_t>(f.bytes.size()));
        PutU32(out, entry + CResourcePack::kNameSize + 4, static_cast<uint32_t>(dataAt));
        // An empty vector may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!f.bytes.empty()) std::memcpy(out.data() + dataAt, f.bytes.data(), f.bytes.size());
        dataAt += f.bytes.size();
    }
    return out;
}

bool CPackWriter::WriteTo(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes = Build();
    if (bytes.empty()) {
        error = "the pack would be larger than 4 GB";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes the
    // buffer, so its failure counts as a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace QVX
