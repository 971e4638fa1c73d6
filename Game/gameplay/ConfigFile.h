#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace QVX {
class CResourceManager;
class CXMLResource;
}  // namespace QVX

// One configuration table file held from the resource cache while it is read; released when
// this goes. Also the text conventions the tables share.
class CConfigFile {
public:
    // A missing or broken file has been reported by the cache and reads as an empty document.
    explicit CConfigFile(const std::string& path);
    ~CConfigFile();
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;

    // Empty unless the file was read and parsed whole.
    pugi::xml_node GetDocument() const;
    const std::string& GetPath() const { return m_path; }
    // "<path>: <where>: <what>" on the console and in the log.
    void Report(const std::string& where, const std::string& what) const;

    // True when the text begins with "1", "t", "T", "y" or "Y".
    static bool ReadBool(const char* text);
    static float ReadReal(const pugi::xml_attribute& attribute);
    // The pieces between the separators, trimmed, empty ones dropped.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // The whole piece as a decimal integer (clamped to 32 bits) or a finite real; none otherwise.
    static std::optional<int32_t> ParseInteger(std::string_view piece);
    static std::optional<float> ParseReal(std::string_view piece);

private:
    std::string m_path;
    QVX::CResourceManager* m_cache = nullptr;
    QVX::CXMLResource* m_xml = nullptr;
};
