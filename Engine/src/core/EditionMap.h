#pragma once
#include <map>
#include <string>

namespace QVX {

class CResourceManager;

// Lets one build serve several editions from one resource tree: the edition's
// "resources_map.xml" maps the paths the program asks for to the paths to read instead.
class CEditionMap {
public:
    // Reads the edition's name from the edition file (a values file, key "edition", default
    // "desktop_paid") and then that edition's remap file under the editions folder.
    void Init(CResourceManager& cache, const std::string& editionFile, const std::string& editionsFolder);
    // Fills the remap table from <editions folder>/<edition>/resources_map.xml; a missing
    // file leaves it empty.
    void LoadResourcesMap(CResourceManager& cache);
    // The real path stored for this path in any spelling (NormalizeResourcePath), else the
    // path with its separators read as "/".
    std::string GetRealPath(const std::string& path) const;

    const std::string& GetEditionName() const { return m_edition; }
    const std::map<std::string, std::string>& GetRemapTable() const { return m_remap; }

private:
    std::map<std::string, std::string> m_remap;
    std::string m_edition = "desktop_paid";
    std::string m_editionsFolder;
};

}  // namespace QVX
