#pragma once
#include <map>
#include <string>

#include "core/Font.h"

namespace pugi {
class xml_node;
}

namespace QVX {

// The program's bitmap fonts by name, read once at engine load from the fonts list.
class CFontManager {
public:
    CFontManager() = default;

    // Stores the font of a fonts list entry ("name", "texturePath") read from its
    // description document; a name already present is replaced.
    CFont& LoadFont(const pugi::xml_node& entry, const pugi::xml_node& description);

    // The font of that name, or null.
    CFont* GetFont(const std::string& name);
    const CFont* GetFont(const std::string& name) const;
    const std::map<std::string, CFont>& GetFonts() const { return m_fonts; }

private:
    std::map<std::string, CFont> m_fonts;
};

}  // namespace QVX
