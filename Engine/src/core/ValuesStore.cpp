/*
 * Fills four maps, one per value type, from the "element" children of an "elements" node. Both
 * loaders end in Parse or Clear, so values of an earlier load never survive a new one. The getters
 * then look only in the map of their own type, so one id may hold an int and a string side by
 * side.
 */
#include "core/ValuesStore.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

namespace QVX {

CValuesStore::~CValuesStore() {
    Clear();
    m_name.clear();
}

void CValuesStore::Clear() {
    m_ints.clear();
    m_floats.clear();
    m_bools.clear();
    m_strings.clear();
}

// Text without leading digits gives 0, as strtol does.
int CValuesStore::ParseIntValue(const char* text) {
    long v = std::strtol(text, nullptr, 10);
    // Where long has 64 bits, 3000000000 becomes INT_MAX here; where it has 32, strtol has already
    // clamped it.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool CValuesStore::LoadFromFile(const std::string& path) {
    m_name = path;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    // A missing or unreadable file is not logged; it simply gives an empty store.
    if (!result && result.status != pugi::status_file_not_found && result.status != pugi::status_io_error) {
        // A broken file yields no values at all rather than whatever parsed before the fault.
        GetLog().WriteError("values file " + path + " is not valid XML: " + result.description() + " at offset " +
                            std::to_string(result.offset));
        doc.reset();
    }
    // After a failed load the document has no "elements" child, so Parse gets a null node and only
    // clears the store.
    Parse(doc.child("elements"));
    return true;
}

bool CValuesStore::LoadFromFile(const std::string& path, CResourceManager& cache) {
    m_name = path;
    IResource* resource = cache.GetResource(path);
    // The cast gives null for a null resource or one of another type; both end in Clear without a
    // message.
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    if (xml && xml->GetParseResult()) {
        Parse(xml->GetDocument().child("elements"));
    } else {
        // A broken file yields no values at all rather than whatever parsed before the fault.
        if (xml && xml->GetParseResult().status != pugi::status_file_not_found)
            GetLog().WriteError("values file " + path + " is not valid XML: " + xml->GetParseResult().description() +
                                " at offset " + std::to_string(xml->GetParseResult().offset));
        Clear();
    }
    // Released only after Parse has copied the values, because the nodes belong to the resource's
    // document.
    cache.ReleaseResource(resource);
    return true;
}

bool CValuesStore::Parse(const pugi::xml_node& elements) {
    Clear();
    for (pugi::xml_node e = elements.child("element"); e; e = e.next_sibling("element")) {
        // pugixml returns an empty string for a missing attribute, so the comparisons below never
        // see null.
        std::string id = e.attribute("id").value();
        const char* type = e.attribute("type").value();
        const char* value = e.attribute("value").value();
        if (std::strcmp(type, "int") == 0) {
            // A later element with the same id and type replaces the earlier one.
            m_ints[id] = ParseIntValue(value);
        } else if (std::strcmp(type, "float") == 0) {
            m_floats[id] = static_cast<float>(std::strtod(value, nullptr));
        } else if (std::strcmp(type, "bool") == 0) {
            // Only the exact text "true" counts; "True" and "1" are stored as false.
            m_bools[id] = std::strcmp(value, "true") == 0;
        } else if (std::strcmp(type, "string") == 0) {
            m_strings[id] = value;
        }
    }
    return true;
}

void CValuesStore::GetInt(std::string id, int& out) const {
    auto it = m_ints.find(id);
    if (it != m_ints.end()) out = it->second;
}

void CValuesStore::GetFloat(std::string id, float& out) const {
    auto it = m_floats.find(id);
    if (it != m_floats.end()) out = it->second;
}

void CValuesStore::GetBool(std::string id, bool& out) const {
    auto it = m_bools.find(id);
    if (it != m_bools.end()) out = it->second;
}

void CValuesStore::GetString(std::string id, std::string& out) const {
    auto it = m_strings.find(id);
    if (it != m_strings.end()) out = it->second;
}

}  // namespace QVX
