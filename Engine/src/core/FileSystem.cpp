/*
 * Finds resources in up to three places, in this order: the pack, the resource folder and, if one
 * is set, the generated folder. ReadFile and FileExists send their path through ResolvePath, which
 * applies the edition remap between two normalizing passes, while the folder queries normalize
 * only. Init asks the edition map for the pack's name, so the map must be set up first. Methods
 * that take wide paths skip all this and hand the path, converted to UTF-8, to the platform layer
 * or to fopen.
 */
#include "core/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/EditionMap.h"
#include "core/Logger.h"
#include "core/ResourcePack.h"
#include "core/ResourcePath.h"
#include "core/StringUtils.h"
#include "platform/Files.h"

namespace QVX {

namespace {

// The normal spelling ("atlases/" and "atlases" are one folder); a refused path is reported.
bool NormalOrReport(const std::string& path, std::string& normal) {
    if (NormalizeResourcePath(path, normal)) return true;
    GetLog().WriteError(RefusedResourcePathMessage(path));
    return false;
}

// An empty folder stays empty: adding "/" would turn paths relative to the current folder into
// paths from the root.
void EndWithSlash(std::string& folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
}

}  // namespace

// The pack object exists from here on but is opened only by Init.
CFileSystem::CFileSystem(CEditionMap* editions, std::string resourceFolder, std::string generatedFolder)
    : m_editions(editions),
      m_resourceFolder(std::move(resourceFolder)),
      m_generatedFolder(std::move(generatedFolder)),
      m_pack(std::make_unique<CResourcePack>()) {
    EndWithSlash(m_resourceFolder);
    EndWithSlash(m_generatedFolder);
}

// Defined here because unique_ptr needs the complete CResourcePack to delete it, and the header
// only declares that class.
CFileSystem::~CFileSystem() = default;

std::string CFileSystem::NormalizePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Unlike ResolvePath this refuses nothing, so OpenResourceFile can be given paths outside the
// resource folder.
std::string CFileSystem::Remap(const std::string& path) const {
    std::string normal = NormalizePath(path);
    return m_editions ? m_editions->GetRealPath(normal) : normal;
}

bool CFileSystem::ResolvePath(const std::string& resourcePath, std::string& path) const {
    // Normal before the remap looks it up and again after, for the real path it names.
    std::string normal;
    // The map is asked only if the first pass accepts the path. The second pass holds the mapped
    // path to the same rules, so an entry in the map cannot lead out of the folder unnoticed.
    if (NormalizeResourcePath(resourcePath, normal) &&
        NormalizeResourcePath(m_editions ? m_editions->GetRealPath(normal) : normal, path))
        return true;
    // Whichever pass refused, the message names the path the caller asked for, not the mapped one.
    GetLog().WriteError(RefusedResourcePathMessage(resourcePath));
    return false;
}

void CFileSystem::Init() {
    // The pack lies beside the resource folder; the current folder is the fallback.
    const std::string name = m_editions ? m_editions->GetRealPath("game.pack") : std::string("game.pack");
    // The folder ends with "/" by now, so "data/" gives "data/../game.pack". Only a missing pack
    // leads to the fallback; a pack that is there but does not open is not replaced by another.
    if (m_pack->Open(m_resourceFolder + "../" + name) == CResourcePack::EOpenResult::Missing)
        m_pack->Open("game.pack");
}

SFileData CFileSystem::ReadDiskFile(const std::string& path) {
    SFileData data;
    int fd = platform::OpenForReading(path);
    if (fd < 0) return data;
    int64_t size = platform::RegularFileSize(fd);
    // SFileData counts bytes in an int32_t, so 2147483647 is the largest size it can hold.
    if (size > INT32_MAX) {
        GetLog().WriteError("File too large to read - " + path);
    } else if (size >= 0) {
        auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        // The buffer is handed over and notFound cleared only after a successful read, so callers
        // never get partly filled bytes. A negative size skips this branch and also leaves the
        // result not found.
        if (platform::ReadAt(fd, bytes.get(), static_cast<size_t>(size), 0)) {
            data.bytes = std::move(bytes);
            data.size = static_cast<int32_t>(size);
            data.notFound = false;
        }
    }
    platform::CloseFile(fd);
    return data;
}

SFileData CFileSystem::ReadFile(const std::string& resourcePath, const std::string& /*mode*/) {
    // Text and binary modes read alike here: the bytes come back unchanged.
    std::string path;
    if (!ResolvePath(resourcePath, path)) return {};
    SFileData packed = m_pack->Read(path);
    // A packed file hides loose files of the same path, so editing the loose one has no effect
    // while the pack holds it.
    if (!packed.notFound) return packed;
    SFileData loose = ReadDiskFile(m_resourceFolder + path);
    if (!loose.notFound || m_generatedFolder.empty()) return loose;
    return ReadDiskFile(m_generatedFolder + path);
}

bool CFileSystem::FileExists(const std::string& resourcePath) {
    std::string path;
    if (!ResolvePath(resourcePath, path)) return false;
    // This looks in the same places as ReadFile but reads nothing, so true does not promise a
    // successful read: a loose file over the size limit exists, yet ReadFile reports it as not
    // found.
    return m_pack->Contains(path) || platform::IsRegularFile(m_resourceFolder + path) ||
           (!m_generatedFolder.empty() && platform::IsRegularFile(m_generatedFolder + path));
}

bool CFileSystem::DirectoryExists(const std::string& resourceFolder) {
    std::string folder;
    if (!NormalOrReport(resourceFolder, folder)) return false;
    // The pack has no say about empty folders; one without listed files is looked up on disk.
    if (!m_pack->ListDirectory(folder).empty()) return true;
    return platform::IsDirectory(m_resourceFolder + folder) ||
           (!m_generatedFolder.empty() && platform::IsDirectory(m_generatedFolder + folder));
}

std::vector<std::string> CFileSystem::ListDirectory(const std::string& resourceFolder) {
    std::string folder;
    if (!NormalOrReport(resourceFolder, folder)) return {};
    std::vector<std::string> names = m_pack->ListDirectory(folder);
    // The loose folders count only when the pack lists nothing here; the two sources are not
    // merged.
    if (names.empty()) {
        names = platform::ListFolder(m_resourceFolder + folder);
        if (m_generatedFolder.empty()) return names;
        // A folder may hold committed and generated files side by side.
        std::vector<std::string> generated = platform::ListFolder(m_generatedFolder + folder);
        std::vector<std::string> both;
        // set_union needs both lists sorted and keeps one copy of a shared name: {a, c} and {a, b}
        // give {a, b, c}.
        std::set_union(names.begin(), names.end(), generated.begin(), generated.end(), std::back_inserter(both));
        return both;
    }
    // Callers let later entries win, so the order must not depend on how the pack was made.
    std::sort(names.begin(), names.end());
    return names;
}

bool CFileSystem::CreateDirectory(const std::u16string& path) { return platform::MakeDirectory(Utf16ToUtf8(path)); }

bool CFileSystem::CreateDirectoryA(const std::string& path) { return platform::MakeDirectory(path); }

std::u16string CFileSystem::GetCurrentDir() { return Utf8ToUtf16(platform::CurrentFolder()); }

bool CFileSystem::SetCurrentDir(const std::u16string& path) { return platform::ChangeFolder(Utf16ToUtf8(path)); }

bool CFileSystem::IsDirectory(const std::u16string& path) { return platform::IsDirectory(Utf16ToUtf8(path)); }

std::u16string CFileSystem::GetAppDataFolder() { return Utf8ToUtf16(platform::UserDataFolder()); }

std::u16string CFileSystem::GetExecutablePath() { return Utf8ToUtf16(platform::ExecutablePath()); }

std::FILE* CFileSystem::OpenFile(const std::u16string& path, const std::u16string& mode) {
    // The caller closes the returned file and must expect null when it cannot be opened.
    return std::fopen(Utf16ToUtf8(path).c_str(), Utf16ToUtf8(mode).c_str());
}

std::FILE* CFileSystem::OpenResourceFile(const std::string& path, const std::string& mode) {
    return std::fopen(Remap(path).c_str(), mode.c_str());
}

namespace {

void WriteWhole(const std::string& path, const uint8_t* bytes, int32_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // Null bytes or a size of 0 still leave an empty file, since opening with "wb" has already
    // truncated it.
    if (bytes && size > 0) std::fwrite(bytes, 1, static_cast<size_t>(size), f);
    std::fclose(f);
}

}  // namespace

void CFileSystem::WriteFile(const std::u16string& path, const uint8_t* bytes, int32_t size) {
    WriteWhole(Utf16ToUtf8(path), bytes, size);
}

void CFileSystem::WriteResourceFile(const std::string& resourcePath, const uint8_t* bytes, int32_t size) {
    // Reading the file beside the resource folder is allowed; writing there is not.
    std::string path;
    // rfind with position 0 matches only at the start, so this asks whether the normal path begins
    // with "../".
    if (NormalizeResourcePath(resourcePath, path) && path.rfind("../", 0) != 0) {
        WriteWhole(m_resourceFolder + path, bytes, size);
        return;
    }
    GetLog().WriteError(RefusedResourcePathMessage(resourcePath));
}

bool CFileSystem::DeleteFile(const std::u16string& path) { return platform::RemoveFile(Utf16ToUtf8(path)); }

bool CFileSystem::DeleteFileA(const std::string& path) { return platform::RemoveFile(path); }

bool CFileSystem::CopyFile(const std::string& resourcePath, const std::string& destination) {
    // Through ReadFile, so a game that runs from the pack can copy packed files too.
    SFileData data = ReadFile(resourcePath, "rb");
    // The source is read whole before the destination is opened, so a missing source leaves an
    // existing destination untouched.
    if (data.notFound) return false;
    std::FILE* out = std::fopen(destination.c_str(), "wb");
    if (!out) return false;
    bool ok = data.size == 0 || std::fwrite(data.bytes.get(), 1, static_cast<size_t>(data.size), out) ==
                                    static_cast<size_t>(data.size);
    // fclose writes out what is still buffered and can fail on a full disk, so its result counts.
    // It stands first in the condition so that the file is closed even after a failed write.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

}  // namespace QVX
