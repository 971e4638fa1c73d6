#include "core/EditionMap.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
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
            m_remap[CFileSystem::NormalizePath(r.attribute("path").value())] =
                CFileSystem::NormalizePath(r.attribute("real_path").value());
        }
    }
    cache.ReleaseResource(resource);
}

std::string CEditionMap::GetRealPath(const std::string& path) const {
    std::string normal = CFileSystem::NormalizePath(path);
    auto it = m_remap.find(normal);
    return it != m_remap.end() ? it->second : normal;
}

}  // namespace QVX
