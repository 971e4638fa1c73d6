#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Resource.h"

namespace QVX {

class IFileSystem;
class ITextureManager;

enum class ResourceType { None, Texture, OGG, XML };

// The one place data files are loaded and shared: one object per requested path, counted.
// Unheld resources are deleted only by ReleaseUnused. Safe to use from the loader thread.
class CResourceManager {
public:
    explicit CResourceManager(IFileSystem& fs, ITextureManager* textures = nullptr);
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Textures loaded after this call are decoded by it.
    void SetTextureManager(ITextureManager* textures);
    // The resource for the path, loaded on the first request; its count goes up by one.
    // Every spelling of a path (NormalizeResourcePath) gives the same resource.
    // Null for an extension no kind is registered for. A missing file is cached all the same.
    IResource* GetResource(const std::string& path);
    // Counts one holder off; never below 0. Never deletes.
    void ReleaseResource(IResource* resource);
    // Deletes every resource nobody holds, forgotten ones included.
    void ReleaseUnused();
    // Forgets every path at once: the next request loads a fresh copy. The resources stay
    // owned here, still counted, until ReleaseUnused finds them unheld; holders keep drawing them.
    void ForgetAll();
    // Forgets one path the same way (a file rewritten on disk); an unknown path is no fault.
    void Forget(const std::string& path);
    // Writes each resource's size and holders, and the total, to the log.
    void PrintReport();
    // The kind by the text after the last "." (case-sensitive).
    static ResourceType GetResourceType(const std::string& path);

    size_t GetCount() const;
    // The paths of the resources cached now (forgotten ones not included), in path order.
    std::vector<std::string> GetPaths() const;
    // Forgotten resources that someone still holds.
    size_t GetForgottenCount() const;

private:
    IFileSystem& m_fs;
    ITextureManager* m_textures;
    std::map<std::string, std::unique_ptr<IResource>> m_table;
    std::vector<std::unique_ptr<IResource>> m_forgotten;
    mutable std::recursive_mutex m_mutex;
};

}  // namespace QVX
