/*
 * Hands out shared data files from a table keyed by normalized path, loading a file on its first
 * request and counting its holders in the resource itself. Releasing only lowers the count; the
 * object stays cached until ReleaseUnused sweeps out those at zero, so a caller's pointer is good
 * for as long as it keeps its count. Forgetting a path moves its object to a side list, where old
 * holders go on using it while the next request loads a fresh one. One recursive mutex guards the
 * table, the list and the changes to the counts.
 */
#include "core/ResourceManager.h"

#include <algorithm>
#include <vector>

#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/OGGResource.h"
#include "core/ResourcePath.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"
#include "platform/Processes.h"

namespace QVX {

CResourceManager::CResourceManager(IFileSystem& fs, ITextureManager* textures) : m_fs(fs), m_textures(textures) {}

CResourceManager::~CResourceManager() = default;

// The lock keeps the swap from falling in the middle of a GetResource that is building a texture
// on another thread.
void CResourceManager::SetTextureManager(ITextureManager* textures) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_textures = textures;
}

ResourceType CResourceManager::GetResourceType(const std::string& path) {
    // The last dot of the whole path counts, folders included: "ui/a.b.png" gives "png", while
    // "v1.2/readme" gives "2/readme" and so None.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return ResourceType::None;
    const std::string ext = path.substr(dot + 1);
    if (ext == "png" || ext == "jpg" || ext == "bmp" || ext == "dds") return ResourceType::Texture;
    if (ext == "xml") return ResourceType::XML;
    if (ext == "ogg") return ResourceType::OGG;
    return ResourceType::None;
}

IResource* CResourceManager::GetResource(const std::string& spelling) {
    // One entry for every spelling of a file. A refused path keeps its text; the file system
    // reports it when the resource tries to load it.
    std::string path;
    if (!NormalizeResourcePath(spelling, path)) path = spelling;
    // Held through the load as well, so two threads asking for the same new path cannot both load
    // it: the second waits, then finds the entry.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_table.find(path);
    if (it != m_table.end()) {
        ++it->second->m_refCount;
        return it->second.get();
    }
    std::unique_ptr<IResource> resource;
    switch (GetResourceType(path)) {
        case ResourceType::Texture: resource = std::make_unique<CTextureResource>(m_textures); break;
        case ResourceType::XML: resource = std::make_unique<CXMLResource>(); break;
        case ResourceType::OGG: resource = std::make_unique<COGGResource>(); break;
        case ResourceType::None:
            GetLog().WriteError("Resouce type don't registered - " + path);
            return nullptr;
    }
    // A failed load is only logged; the object is still stored with a count of one. Repeat
    // requests then return that same object without reading the disk or logging again, and callers
    // release it like any other.
    if (!resource->Load(m_fs, path)) {
        // A file that is there but does not parse is no missing file: say where it breaks.
        const auto* xml = dynamic_cast<const CXMLResource*>(resource.get());
        if (xml && xml->IsMalformed())
            GetLog().WriteError(path + " is not valid XML: " + xml->DescribeParseError());
        else
            GetLog().WriteError("No such file - " + path);
    }
    resource->m_refCount = 1;
    IResource* raw = resource.get();
    m_table.emplace(path, std::move(resource));
    return raw;
}

void CResourceManager::ReleaseResource(IResource* resource) {
    if (!resource) return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // At count 0 the decrement gives -1, which is put back to 0 so that ReleaseUnused, which looks
    // for exactly 0, can still delete the object.
    if (--resource->m_refCount < 0) {
        resource->m_refCount = 0;
        GetLog().WriteError(resource->GetName() + " - something try to unsubscribe unused resource!");
    }
}

void CResourceManager::ReleaseUnused() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    size_t released = 0;
    for (auto it = m_table.begin(); it != m_table.end();) {
        if (it->second->m_refCount == 0) {
            it = m_table.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    released += std::erase_if(m_forgotten, [](const std::unique_ptr<IResource>& r) { return r->m_refCount == 0; });
    // Scenes and levels let go of their files here, in bulk.
    if (released > 0) platform::ReturnFreeHeap();
}

std::vector<std::string> CResourceManager::GetPaths() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> paths;
    paths.reserve(m_table.size());
    for (const auto& entry : m_table) paths.push_back(entry.first);
    return paths;
}

void CResourceManager::ForgetAll() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Emptying the map alone would leave every held resource without an owner.
    for (auto& [path, resource] : m_table) m_forgotten.push_back(std::move(resource));
    m_table.clear();
}

void CResourceManager::Forget(const std::string& spelling) {
    std::string path;
    if (!NormalizeResourcePath(spelling, path)) path = spelling;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_table.find(path);
    if (it == m_table.end()) return;
    // Moved out before the erase, which would otherwise delete an object that holders still point
    // to.
    m_forgotten.push_back(std::move(it->second));
    m_table.erase(it);
}

void CResourceManager::PrintReport() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    struct SLine {
        const std::string* path;
        int kb;
        int refs;
    };
    std::vector<SLine> lines;
    int total = 0;
    for (const auto& [path, resource] : m_table) {
        int kb = 0;
        // The extension settles the cast below, since GetResource chose the class from the same
        // path. A texture is counted as four bytes a pixel: 512 by 256 gives 524288 bytes, or 512
        // kb. The 64-bit product keeps large dimensions from overflowing.
        if (GetResourceType(path) == ResourceType::Texture) {
            const auto* tex = static_cast<const CTextureResource*>(resource.get());
            kb = static_cast<int>(static_cast<int64_t>(tex->width) * tex->height * 4 / 1024);
        } else {
            kb = static_cast<int>(static_cast<float>(resource->GetSize()) * (1.0f / 1024));
        }
        total += kb;
        lines.push_back({&path, kb, resource->GetRefCount()});
    }
    // Smallest first; the stable sort leaves equal sizes in path order, as the map gave them.
    std::stable_sort(lines.begin(), lines.end(), [](const SLine& a, const SLine& b) { return a.kb < b.kb; });
    CLogger& log = GetLog();
    for (const SLine& line : lines) {
        log.Write("Resource: " + *line.path);
        log.Write("Size: " + std::to_string(line.kb) + "kb. Refs: " + std::to_string(line.refs));
    }
    if (!m_forgotten.empty())
        log.Write("Forgotten and still held: " + std::to_string(m_forgotten.size()));
    log.WriteInfo("-------------------------------------------");
    log.WriteInfo("Total size: " + std::to_string(static_cast<int>(static_cast<float>(total) * (1.0f / 1024))) + "mb");
}

size_t CResourceManager::GetCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_table.size();
}

size_t CResourceManager::GetForgottenCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_forgotten.size();
}

}  // namespace QVX
