#pragma once
#include <map>
#include <string>

#include "core/Font.h"

namespace pugi {
class xml_node;
}

namespace QVX {

class CResourceManager;

// The program's bitmap fonts by name, read once at engine load from the fonts list.
class CFontManager {
public:
    CFontManager() = default;

    // The cache the fonts list and the descriptions are read through.
    void Init(CResourceManager* cache) { m_cache = cache; }
    // Loads every "font" entry of the list's root element, in document order.
    void LoadFonts(const std::string& listPath);
    // Loads one fonts list entry, its description read through the cache.
    CFont& LoadFont(const pugi::xml_node& entry);

    // Stores the font of a fonts list entry ("name", "texturePath") read from its
    // description document; a name already present is replaced.
    CFont& LoadFont(const pugi::xml_node& entry, const pugi::xml_node& description);

    // The font of that name, or null.
    CFont* GetFont(const std::string& name);
    const CFont* GetFont(const std::string& name) const;
    const std::map<std::string, CFont>& GetFonts() const { return m_fonts; }

private:
    CResourceManager* m_cache = nullptr;
    std::map<std::string, CFont> m_fonts;
};

}  // namespace QVX
