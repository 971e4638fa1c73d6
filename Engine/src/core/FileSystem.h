#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace QVX {

class CEditionMap;
class CResourcePack;

// The result of a whole-file read; the buffer belongs to whoever holds the record.
struct SFileData {
    std::unique_ptr<uint8_t[]> bytes;
    int32_t size = 0;
    bool notFound = true;
};

// Every file the program touches goes through this interface. Resource paths are relative,
// "/"-separated and case-sensitive; "\" separators are accepted and read as "/". CFileSystem
// reads every spelling of a path as its normal form (NormalizeResourcePath) and refuses, with a
// logged error, a resource path that leaves the resource folder.
// Wide (UTF-16) paths are absolute system paths; narrow paths are UTF-8.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // Opens the resource pack; call once, after the edition map is set up.
    virtual void Init() = 0;
    virtual bool CreateDirectory(const std::u16string& path) = 0;
    virtual bool CreateDirectoryA(const std::string& path) = 0;
    virtual std::u16string GetCurrentDir() = 0;
    virtual bool SetCurrentDir(const std::u16string& path) = 0;
    // True when the absolute path is an existing folder.
    virtual bool IsDirectory(const std::u16string& path) = 0;
    // True when the pack lists files for the folder, else when it is a folder on disk (either
    // loose root). No remap.
    virtual bool DirectoryExists(const std::string& resourceFolder) = 0;
    // The user's data folder ($XDG_DATA_HOME or ~/.local/share), not created.
    virtual std::u16string GetAppDataFolder() = 0;
    virtual std::u16string GetExecutablePath() = 0;
    // The pack's list for the folder, else the entries of both loose roots; sorted by name. No remap.
    virtual std::vector<std::string> ListDirectory(const std::string& resourceFolder) = 0;
    // Edition remap, then the pack, then the loose file under the resource folder, then under
    // the generated-data folder.
    virtual SFileData ReadFile(const std::string& resourcePath, const std::string& mode = "rb") = 0;
    virtual std::FILE* OpenFile(const std::u16string& path, const std::u16string& mode) = 0;
    // Edition remap, then opened relative to the current folder (log and developer files).
    virtual std::FILE* OpenResourceFile(const std::string& path, const std::string& mode) = 0;
    // Creates or truncates the file; skipped silently when it cannot be opened.
    virtual void WriteFile(const std::u16string& path, const uint8_t* bytes, int32_t size) = 0;
    // Same under the resource folder, without remap.
    virtual void WriteResourceFile(const std::string& resourcePath, const uint8_t* bytes, int32_t size) = 0;
    virtual bool DeleteFile(const std::u16string& path) = 0;
    virtual bool DeleteFileA(const std::string& path) = 0;
    // Edition remap; true when the pack holds the path or it is a regular file in a loose root.
    virtual bool FileExists(const std::string& resourcePath) = 0;
    // Copies a resource (remapped) to a system path, creating or truncating it.
    virtual bool CopyFile(const std::string& resourcePath, const std::string& destination) = 0;
};

class CFileSystem : public IFileSystem {
public:
    // Both folders are system paths; a missing trailing "/" is added. The generated-data folder
    // (what the build makes: fonts, atlases, sounds) is searched after the resource folder;
    // empty means none.
    CFileSystem(CEditionMap* editions, std::string resourceFolder, std::string generatedFolder = {});
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    void Init() override;
    bool CreateDirectory(const std::u16string& path) override;
    bool CreateDirectoryA(const std::string& path) override;
    std::u16string GetCurrentDir() override;
    bool SetCurrentDir(const std::u16string& path) override;
    bool IsDirectory(const std::u16string& path) override;
    bool DirectoryExists(const std::string& resourceFolder) override;
    std::u16string GetAppDataFolder() override;
    std::u16string GetExecutablePath() override;
    std::vector<std::string> ListDirectory(const std::string& resourceFolder) override;
    SFileData ReadFile(const std::string& resourcePath, const std::string& mode = "rb") override;
    std::FILE* OpenFile(const std::u16string& path, const std::u16string& mode) override;
    std::FILE* OpenResourceFile(const std::string& path, const std::string& mode) override;
    void WriteFile(const std::u16string& path, const uint8_t* bytes, int32_t size) override;
    void WriteResourceFile(const std::string& resourcePath, const uint8_t* bytes, int32_t size) override;
    bool DeleteFile(const std::u16string& path) override;
    bool DeleteFileA(const std::string& path) override;
    bool FileExists(const std::string& resourcePath) override;
    bool CopyFile(const std::string& resourcePath, const std::string& destination) override;

    const std::string& GetResourceFolder() const { return m_resourceFolder; }
    const std::string& GetGeneratedFolder() const { return m_generatedFolder; }
    CResourcePack& GetPack() { return *m_pack; }

    // "\" separators become "/"; case is kept.
    static std::string NormalizePath(const std::string& path);
    // Reads a whole regular file from disk; not-found for a folder, a short read or over 2 GB.
    static SFileData ReadDiskFile(const std::string& path);

private:
    std::string Remap(const std::string& path) const;
    // The normal spelling, remapped and made normal again; false (logged) when it is refused.
    bool ResolvePath(const std::string& resourcePath, std::string& path) const;

    CEditionMap* m_editions;
    std::string m_resourceFolder;
    std::string m_generatedFolder;
    std::unique_ptr<CResourcePack> m_pack;
};

}  // namespace QVX
