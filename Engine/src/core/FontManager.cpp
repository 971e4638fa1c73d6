/*
 * Loads the fonts named in an XML list and keeps them in a map by name. Init must supply the cache
 * first; each list entry then has its description document fetched, parsed into a CFont and
 * released again.
 */
#include "core/FontManager.h"

#include <pugixml.hpp>

#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

namespace QVX {

void CFontManager::LoadFonts(const std::string& listPath) {
    if (!m_cache) {
        GetLog().WriteError("fonts list " + listPath + " cannot be read: no resource cache");
        return;
    }
    IResource* resource = m_cache->GetResource(listPath);
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    if (xml) {
        const pugi::xml_node root = xml->GetRoot();
        // A file that does not parse has been reported by the cache as not valid XML.
        if (xml->GetParseResult() && !root.child("font"))
            GetLog().WriteError("fonts file " + listPath + ": the root element <" + root.name() +
                                "> holds no <font> elements");
        // The entries are nodes of the list's own document, so the list resource stays held until
        // the loop is done.
        for (pugi::xml_node entry = root.child("font"); entry; entry = entry.next_sibling("font")) {
            LoadFont(entry);
        }
    }
    if (resource) m_cache->ReleaseResource(resource);
}

CFont& CFontManager::LoadFont(const pugi::xml_node& entry) {
    // A missing description leaves an empty font under the name; the cache reports the file.
    IResource* resource = m_cache ? m_cache->GetResource(entry.attribute("descPath").value()) : nullptr;
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    // Stands in when there is no description, so that ParseDescription still gets a valid node and
    // produces an empty font.
    pugi::xml_document empty;
    CFont& font = LoadFont(entry, xml ? static_cast<pugi::xml_node>(xml->GetDocument()) : pugi::xml_node(empty));
    // Released only after parsing, since the description nodes belong to this resource's document.
    if (resource) m_cache->ReleaseResource(resource);
    return font;
}

CFont& CFontManager::LoadFont(const pugi::xml_node& entry, const pugi::xml_node& description) {
    CFont font;
    font.ParseDescription(description);
    font.SetTexturePath(entry.attribute("texturePath").value());
    CFont& stored = m_fonts[entry.attribute("name").value()];
    // Assigning into the existing map entry keeps its address, so a CFont pointer or reference
    // handed out earlier sees the reloaded font.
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
