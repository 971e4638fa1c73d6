#include "core/EditionMap.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/ResourcePath.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"

namespace QVX {

void CEditionMap::Init(CResourceManager& cache, const std::string& editionFile, const std::string& editionsFolder) {
    CValuesStore edition;
    edition.LoadFromFile(editionFile, cache);
    std::string name;
    edition.GetString("edition", name);
    m_edition = name.empty() ? "desktop_paid" : name;
    m_editionsFolder = editionsFolder;
    LoadResourcesMap(cache);
}

void CEditionMap::LoadResourcesMap(CResourceManager& cache) {
    m_remap.clear();
    IResource* resource = cache.GetResource(m_editionsFolder + "/" + m_edition + "/resources_map.xml");
    if (auto* xml = dynamic_cast<CXMLResource*>(resource)) {
        for (pugi::xml_node r = xml->GetRoot().child("resource"); r; r = r.next_sibling("resource")) {
            // Keyed by the normal spelling, the one lookups use; a refused path is never asked for.
            const std::string path = r.attribute("path").value();
            std::string key;
            if (!NormalizeResourcePath(path, key)) key = CFileSystem::NormalizePath(path);
            m_remap[key] = CFileSystem::NormalizePath(r.attribute("real_path").value());
        }
    }
    cache.ReleaseResource(resource);
}

std::string CEditionMap::GetRealPath(const std::string& path) const {
    // An unmapped path comes back as it was spelt: log files pass through here with system paths.
    std::string normal;
    if (!m_remap.empty() && NormalizeResourcePath(path, normal)) {
        auto it = m_remap.find(normal);
        if (it != m_remap.end()) return it->second;
    }
    return CFileSystem::NormalizePath(path);
}

}  // namespace QVX
