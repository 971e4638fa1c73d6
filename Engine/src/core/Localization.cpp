#include "core/Localization.h"

#include <cstring>
#include <pugixml.hpp>
#include <set>

#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"
#include "platform/Console.h"

namespace QVX {

namespace {

// The text of a spreadsheet cell: the first text of its first child element (its "Data").
std::string CellText(const pugi::xml_node& cell) {
    pugi::xml_node data = cell.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    for (pugi::xml_node c = data.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return c.value();
    }
    return {};
}

}  // namespace

void CLocalization::Init(CResourceManager* cache, IFileSystem* fs, const CValuesStore* config) {
    m_cache = cache;
    m_fs = fs;
    m_config = config;
}

void CLocalization::Load(const std::string& path) {
    if (!m_localeRead && m_config) {
        // Without a "locale" the language would be empty, and with a "localization/" folder
        // beside the data (one per language) every text would read "default_text".
        if (m_config->HasString("locale")) m_config->GetString("locale", m_locale);
        else m_locale = "en";
        m_localeRead = true;
    }
    ChooseLanguage(m_locale, [this](const std::string& folder) { return m_fs && m_fs->DirectoryExists(folder); });
    Clear();

    IResource* resource = m_cache ? m_cache->GetResource(path) : nullptr;
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    pugi::xml_node root = xml ? xml->GetRoot() : pugi::xml_node();
    if (!root) {
        // A file that does not parse has been reported by the cache as not valid XML.
        if (!xml || !xml->IsMalformed())
            platform::ConsolePrint(platform::ConsoleKind::Plain, "Error: no such file - " + path);
    } else {
        if (xml->GetParseResult()) ReportWrongRoot(path, root);
        LoadDocument(root);
    }
    if (resource) m_cache->ReleaseResource(resource);
}

void CLocalization::ReportWrongRoot(const std::string& path, const pugi::xml_node& root) {
    const std::string name = root.name();
    if (std::strcmp(root.attribute("version").value(), "KVT") == 0) {
        if (!root.child("strings"))
            GetLog().WriteError("strings file " + path + ": the string table <" + name + "> has no <strings> element");
    } else if (!root.child("Worksheet").child("Table")) {
        GetLog().WriteError("strings file " + path + ": the root element <" + name +
                            "> is neither a string table (version=\"KVT\") nor a spreadsheet (<Worksheet> with "
                            "<Table>)");
    }
}

void CLocalization::Clear() {
    m_texts.clear();
    m_ids.clear();
    m_columns.clear();
}

void CLocalization::LoadDocument(const pugi::xml_node& root) {
    Clear();
    if (std::strcmp(root.attribute("version").value(), "KVT") == 0) {
        LoadAttributeTable(root);
    } else {
        LoadSpreadsheet(root);
    }
}

void CLocalization::LoadAttributeTable(const pugi::xml_node& root) {
    int column = 0;
    // A language may name another whose text it shows where it has none of its own, so a
    // translation can start with a few texts.
    std::map<std::string, std::string> fallbacks;
    for (pugi::xml_node l = root.child("languages").child("language"); l; l = l.next_sibling("language")) {
        const std::string name = l.attribute("name").value();
        m_columns[column++] = name;
        const std::string fallback = l.attribute("fallback").value();
        if (!fallback.empty() && fallback != name) fallbacks[name] = fallback;
    }
    int row = 0;
    for (pugi::xml_node s = root.child("strings").child("s"); s; s = s.next_sibling("s")) {
        std::string key = s.attribute("key").value();
        for (const auto& [col, language] : m_columns) {
            const char* text = s.attribute(language.c_str()).value();
            auto fallback = fallbacks.find(language);
            if (!*text && fallback != fallbacks.end()) text = s.attribute(fallback->second.c_str()).value();
            std::string value = *text ? std::string(text) : "!!!TRANSLATE ME - " + key + "!!!";
            m_texts[language].push_back(Utf8ToUtf16(value));
        }
        m_ids[key] = row++;
    }
}

void CLocalization::LoadSpreadsheet(const pugi::xml_node& root) {
    pugi::xml_node table = root.child("Worksheet").child("Table");
    int rowNumber = 0;
    int position = 0;
    for (pugi::xml_node r = table.child("Row"); r; r = r.next_sibling("Row")) {
        ++position;
        if (position == 1) continue;
        if (position == 2) {
            int cellPos = 0;
            for (pugi::xml_node c = r.child("Cell"); c; c = c.next_sibling("Cell")) {
                if (++cellPos < 3) continue;
                std::string code = CellText(c);
                if (!code.empty()) m_columns[cellPos] = code;
            }
            continue;
        }
        pugi::xml_node first = r.child("Cell");
        std::string id = CellText(first);
        if (id.empty() || first.attribute("ss:MergeAcross")) continue;

        // One text per language and row, so a row with missing cells keeps the
        // later rows of every language on their own row numbers.
        std::map<std::string, std::u16string> rowTexts;
        int cellPos = 0;
        for (pugi::xml_node c = first; c; c = c.next_sibling("Cell")) {
            if (++cellPos < 3) continue;
            auto col = m_columns.find(cellPos);
            if (col == m_columns.end() || rowTexts.count(col->second)) continue;
            std::string text = CellText(c);
            rowTexts[col->second] = Utf8ToUtf16(text.empty() ? std::string("!no_text!") : text);
        }
        for (const auto& [col, language] : m_columns) {
            auto& list = m_texts[language];
            if (list.size() > static_cast<size_t>(rowNumber)) continue;  // a language named by two columns
            auto it = rowTexts.find(language);
            list.push_back(it != rowTexts.end() ? it->second : u"!no_text!");
        }
        m_ids[id] = rowNumber++;
    }
}

const std::u16string& CLocalization::GetText(const std::string& id) {
    auto lang = m_texts.find(m_language);
    if (lang == m_texts.end()) return m_defaultText;
    std::vector<std::u16string>& list = lang->second;

    // Follow "#" redirections iteratively; an id met twice is a cycle and ends
    // with the default text, like an unknown id.
    std::vector<std::u16string*> redirects;
    std::set<std::string> seen;
    const std::u16string* result = &m_defaultText;
    std::string current = id;
    for (;;) {
        auto it = m_ids.find(current);
        if (it == m_ids.end() || it->second < 0 || static_cast<size_t>(it->second) >= list.size()) break;
        std::u16string& text = list[it->second];
        if (text.empty() || text[0] != u'#') {
            result = &text;
            break;
        }
        if (!seen.insert(current).second) break;
        redirects.push_back(&text);
        current = Utf16ToUtf8(text.substr(1));
    }
    if (redirects.empty()) return *result;
    std::u16string final = *result;
    for (std::u16string* r : redirects) *r = final;
    return *redirects.front();
}

}  // namespace QVX
