/*
 * Opens a pack by checking its header, index and directory table in file order, then serves single
 * files by offset from the descriptor it keeps. LoadPack does the checking through a read
 * callback, so Open can feed it from disk and Parse from memory, while two more callbacks fill the
 * member maps. Sizes are compared with the file's length before memory is reserved or bytes are
 * read for them. A refusal leaves both maps empty and the pack closed. After a successful Open the
 * maps stay unchanged until Close or another Open or Parse, and Read only looks things up.
 */
#include "core/ResourcePack.h"

#include <climits>
#include <cstring>
#include <functional>
#include <pugixml.hpp>

#include "core/Logger.h"
#include "core/ResourcePath.h"
#include "platform/Console.h"
#include "platform/Files.h"

namespace QVX {

namespace {

using ReadFn = std::function<bool(void* buffer, size_t size, uint64_t offset)>;

// Least significant byte first: bytes 01 02 00 00 give 1 + 2 * 256 = 513. Each byte is widened
// before its shift, since a high byte of 128 or more would not fit a signed int after a shift by
// 24.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Names are kept in their normal spelling, the one lookups use. A name that leaves the
// resource folder is kept as spelt: lookups of such paths are refused before they get here.
std::string StoredName(const std::string& name) {
    std::string normal;
    if (NormalizeResourcePath(name, normal)) return normal;
    return CFileSystem::NormalizePath(name);
}

// ListDirectory looks for an exact key, so "ui/" and "ui" must end up as one; the loop covers
// names that come back from StoredName with their slash.
std::string FolderName(const std::string& name) {
    std::string folder = StoredName(name);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// Why a pack was refused; the first two keep the wording players of the old packs know.
enum class ERefusal { None, Magic, Version, Damaged };

}  // namespace

CResourcePack::~CResourcePack() { Close(); }

void CResourcePack::Close() {
    platform::CloseFile(m_fd);
    // Reset so that a second Close, such as the destructor's after an explicit one, does not pass
    // on a descriptor number that may by then belong to another file.
    m_fd = -1;
    m_open = false;
    m_index.clear();
    m_directories.clear();
}

bool CResourcePack::ParseIndex(const uint8_t* index, size_t size, uint64_t fileSize, std::string& error) {
    for (size_t at = 0; at + kEntrySize <= size; at += kEntrySize) {
        const uint8_t* entry = index + at;
        // The search stops at the name field's 256 bytes, so a missing terminator cannot run on
        // into the numbers or the next entry.
        const void* end = std::memchr(entry, 0, kNameSize);
        if (!end) {
            error = "an index name is not terminated";
            return false;
        }
        size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - entry);
        // Must come before the name is cut: length - 1 would wrap round to a huge count here. A
        // length of 6 keeps 5 characters.
        if (length == 0) {
            error = "an index name is empty";
            return false;
        }
        // The stored name ends with one character that is not part of the path.
        std::string path = StoredName(std::string(reinterpret_cast<const char*>(entry), length - 1));
        SEntry e{ReadU32(entry + kNameSize), ReadU32(entry + kNameSize + 4)};
        // SFileData carries a signed 32-bit size, hence the upper limit. The sum is taken in 64
        // bits because in 32 an offset of 4294967280 plus a size of 32 would wrap to 16 and pass.
        if (e.size > static_cast<uint32_t>(INT32_MAX) ||
            static_cast<uint64_t>(e.offset) + e.size > fileSize) {
            error = "the entry of " + path + " lies outside the file";
            return false;
        }
        m_index[path] = e;  // the last entry of a path wins
    }
    return true;
}

void CResourcePack::ParseDirectoryTable(const char* text, size_t size) {
    pugi::xml_document doc;
    // An unreadable table does not refuse the pack: files can still be read by path, but no folder
    // has a listing.
    if (!doc.load_buffer(text, size)) return;
    for (pugi::xml_node dir = doc.document_element().child("directory"); dir; dir = dir.next_sibling("directory")) {
        // A folder named twice gets one joined list, as the reference finds the existing entry and
        // the files are appended.
        std::vector<std::string>& files = m_directories[FolderName(dir.attribute("name").value())];
        for (pugi::xml_node f = dir.child("file"); f; f = f.next_sibling("file"))
            files.push_back(CFileSystem::NormalizePath(f.attribute("name").value()));
    }
}

namespace {

// The checks shared by a pack on disk and one in memory.
ERefusal LoadPack(const ReadFn& read, uint64_t fileSize, std::string& error,
                  const std::function<bool(const uint8_t*, size_t, std::string&)>& parseIndex,
                  const std::function<void(const char*, size_t)>& parseTable) {
    uint8_t header[CResourcePack::kHeaderSize] = {};
    // A file under 8 bytes is read as far as it goes, so a tiny foreign file is refused for its
    // magic and not reported as a damaged pack.
    const size_t magicBytes = fileSize < 8 ? static_cast<size_t>(fileSize) : 8;
    if (!read(header, magicBytes, 0)) {
        error = "cannot read the header";
        return ERefusal::Damaged;
    }
    const void* zero = std::memchr(header, 0, 8);
    const size_t magicLength = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - header) : magicBytes;
    std::string magic(reinterpret_cast<const char*>(header), magicLength);
    if (magic.find(CResourcePack::kMagic) == std::string::npos) return ERefusal::Magic;
    if (fileSize < CResourcePack::kHeaderSize || !read(header + 8, 8, 8)) {
        error = "the header is cut short";
        return ERefusal::Damaged;
    }
    if (ReadU32(header + 8) != CResourcePack::kVersion) return ERefusal::Version;
    const int32_t indexSize = static_cast<int32_t>(ReadU32(header + 12));
    // The sign test comes first, as the remainder is taken unsigned. Two entries make 528 bytes,
    // so with the 16-byte header and the 4-byte table size the file needs at least 548.
    if (indexSize < 0 || indexSize % CResourcePack::kEntrySize != 0 ||
        CResourcePack::kHeaderSize + static_cast<uint64_t>(indexSize) + 4 > fileSize) {
        error = "the index size " + std::to_string(indexSize) + " does not fit the file";
        return ERefusal::Damaged;
    }
    // The extra four bytes are the table's size, which follows the index directly and so comes in
    // with the same read.
    std::vector<uint8_t> index(static_cast<size_t>(indexSize) + 4);
    if (!read(index.data(), index.size(), CResourcePack::kHeaderSize)) {
        error = "the index is cut short";
        return ERefusal::Damaged;
    }
    const uint32_t tableSize = ReadU32(index.data() + indexSize);
    const uint64_t tableOffset = CResourcePack::kHeaderSize + static_cast<uint64_t>(indexSize) + 4;
    // Checked before the table's buffer is reserved, so a false size cannot claim more memory than
    // the file is long.
    if (tableOffset + tableSize > fileSize) {
        error = "the directory table does not fit the file";
        return ERefusal::Damaged;
    }
    // This already fills the caller's index, possibly in part before an error, which is why both
    // callers clear their maps on a refusal.
    if (!parseIndex(index.data(), static_cast<size_t>(indexSize), error)) return ERefusal::Damaged;
    std::vector<char> table(tableSize);
    if (tableSize > 0 && !read(table.data(), tableSize, tableOffset)) {
        error = "the directory table is cut short";
        return ERefusal::Damaged;
    }
    parseTable(table.data(), table.size());
    return ERefusal::None;
}

}  // namespace

bool CResourcePack::Parse(const uint8_t* data, size_t size, std::string& error) {
    Close();
    ReadFn read = [&](void* buffer, size_t n, uint64_t offset) {
        // The offset is tested first because size - offset would wrap if it were larger; comparing
        // n with the remainder also avoids an overflowing sum.
        if (offset > size || n > size - offset) return false;
        if (n) std::memcpy(buffer, data + offset, n);
        return true;
    };
    ERefusal r = LoadPack(
        read, size, error,
        [&](const uint8_t* index, size_t n, std::string& err) { return ParseIndex(index, n, size, err); },
        [&](const char* text, size_t n) { ParseDirectoryTable(text, n); });
    if (r == ERefusal::Magic) error = "This is dont QVX Game Pack!";
    if (r == ERefusal::Version) error = "Pack version isn't 1!";
    if (r != ERefusal::None) {
        m_index.clear();
        m_directories.clear();
        return false;
    }
    return true;
}

CResourcePack::EOpenResult CResourcePack::Open(const std::string& path) {
    Close();
    int fd = platform::OpenForReading(path);
    if (fd < 0) return EOpenResult::Missing;
    const int64_t fileSize = platform::RegularFileSize(fd);
    if (fileSize < 0) {
        platform::CloseFile(fd);
        return EOpenResult::Missing;
    }
    std::string error;
    ReadFn read = [&](void* buffer, size_t n, uint64_t offset) {
        return platform::ReadAt(fd, buffer, n, static_cast<int64_t>(offset));
    };
    ERefusal r = LoadPack(
        read, static_cast<uint64_t>(fileSize), error,
        [&](const uint8_t* index, size_t n, std::string& err) {
            return ParseIndex(index, n, static_cast<uint64_t>(fileSize), err);
        },
        [&](const char* text, size_t n) { ParseDirectoryTable(text, n); });
    if (r != ERefusal::None) {
        platform::CloseFile(fd);
        m_index.clear();
        m_directories.clear();
        // The log is not open yet when the pack is read, so these go to the console.
        if (r == ERefusal::Magic) platform::ConsolePrint(platform::ConsoleKind::Plain, "This is dont QVX Game Pack!");
        if (r == ERefusal::Version) platform::ConsolePrint(platform::ConsoleKind::Plain, "Pack version isn't 1!");
        if (r == ERefusal::Damaged)
            GetLog().WriteError("Pack " + path + " is damaged (" + error + "); loose files are used");
        return EOpenResult::Refused;
    }
    // The descriptor becomes the pack's own only here. Until then it is local, and each early
    // return after a successful open has to close it.
    m_fd = fd;
    m_open = true;
    return EOpenResult::Opened;
}

SFileData CResourcePack::Read(const std::string& path) const {
    SFileData data;
    if (!m_open) return data;
    auto it = m_index.find(path);
    if (it == m_index.end()) return data;
    auto bytes = std::make_unique<uint8_t[]>(it->second.size);
    // The position is passed with the call and the bytes land in a local buffer, so concurrent
    // reads share no state. Nothing is handed over unless the read succeeds.
    if (!platform::ReadAt(m_fd, bytes.get(), it->second.size, it->second.offset)) {
        GetLog().WriteError("Pack read failed - " + path);
        return data;
    }
    data.bytes = std::move(bytes);
    data.size = static_cast<int32_t>(it->second.size);
    data.notFound = false;
    return data;
}

std::vector<std::string> CResourcePack::ListDirectory(const std::string& folder) const {
    auto it = m_directories.find(folder);
    if (it == m_directories.end()) return {};
    return it->second;
}

}  // namespace QVX
