/*
 * Holds an XML table from the resource cache for as long as the object lives, and turns attribute
 * text into lists, flags and numbers. Nodes taken from GetDocument are to be used only during that
 * life, because the destructor gives the resource back. The parsing helpers are static and need no
 * file.
 */
#include "gameplay/ConfigFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

CConfigFile::CConfigFile(const std::string& path) : m_path(path) {
    m_cache = QVX::SEngineServices::Get().cache;
    if (!m_cache) {
        QVX::SEngineServices::ReportMissing("resource cache", "'" + path + "' not read");
        return;
    }
    QVX::IResource* resource = m_cache->GetResource(path);
    m_xml = dynamic_cast<QVX::CXMLResource*>(resource);
    // A resource of another kind is given back at once, because the destructor releases only
    // m_xml.
    if (!m_xml) m_cache->ReleaseResource(resource);
}

CConfigFile::~CConfigFile() {
    if (m_xml) m_cache->ReleaseResource(m_xml);
}

pugi::xml_node CConfigFile::GetDocument() const {
    // A cut-off file parses partly; half a table is worse than none, and the cache said why.
    if (!m_xml || !m_xml->GetParseResult()) return pugi::xml_node();
    return m_xml->GetDocument();
}

void CConfigFile::Report(const std::string& where, const std::string& what) const {
    QVX::GetLog().WriteError(m_path + ": " + where + ": " + what);
}

bool CConfigFile::ReadBool(const char* text) {
    const char c = text ? text[0] : '\0';
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// More lenient than ParseReal: "1.5s" reads 1.5, and text that is no number reads 0.
float CConfigFile::ReadReal(const pugi::xml_attribute& attribute) {
    return static_cast<float>(std::strtod(attribute.value(), nullptr));
}

// The pieces are views into the given text, which must outlive them. "1, 2,,3" gives "1", "2" and
// "3".
std::vector<std::string_view> CConfigFile::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const size_t at = text.find(separator);
        // Without a further separator, at is npos and substr takes the whole rest, so the last
        // piece is added before the loop ends.
        const std::string_view piece = Trim(text.substr(0, at));
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return pieces;
}

std::optional<int32_t> CConfigFile::ParseInteger(std::string_view piece) {
    // The copy supplies the closing zero that strtoll needs and a view does not promise.
    const std::string text(Trim(piece));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Stopping before the end means stray characters: "12a" gives none, not 12.
    if (end != text.c_str() + text.size()) return std::nullopt;
    // Too large a number is clamped, not refused: "3000000000" gives 2147483647.
    if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
    return static_cast<int32_t>(value);
}

std::optional<float> CConfigFile::ParseReal(std::string_view piece) {
    const std::string text(Trim(piece));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // Finiteness is tested after narrowing: 1e39 fits a double but is infinite as a float, so it
    // is refused.
    const double value = std::strtod(text.c_str(), &end);
    // A hit polygon with an infinite or undefined corner would hit nothing sensible.
    if (end != text.c_str() + text.size() || !std::isfinite(static_cast<float>(value))) return std::nullopt;
    return static_cast<float>(value);
}
