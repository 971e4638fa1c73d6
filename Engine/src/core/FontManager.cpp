#include "core/FontManager.h"

#include <pugixml.hpp>

namespace QVX {

CFont& CFontManager::LoadFont(const pugi::xml_node& entry, const pugi::xml_node& description) {
    CFont font;
    font.ParseDescription(description);
    font.SetTexturePath(entry.attribute("texturePath").value());
    CFont& stored = m_fonts[entry.attribute("name").value()];
    stored = std::move(font);
    return stored;
}

CFont* CFontManager::GetFont(const std::string& name) {
    auto it = m_fonts.find(name);
    return it == m_fonts.end() ? nullptr : &it->second;
}

const CFont* CFontManager::GetFont(const std::string& name) const {
    auto it = m_fonts.find(name);
    return it == m_fonts.end() ? nullptr : &it->second;
}

}  // namespace QVX
