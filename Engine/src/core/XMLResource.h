#pragma once
#include <pugixml.hpp>
#include <string>

#include "core/Resource.h"

namespace QVX {

// A parsed XML document; the bytes are kept as well.
class CXMLResource : public IResource {
public:
    // True only when the file was read and parsed.
    bool Load(IFileSystem& fs, const std::string& path) override;

    pugi::xml_document& GetDocument() { return m_document; }
    // The document's first child: the root element for every file the program reads.
    pugi::xml_node GetRoot() { return m_document.first_child(); }
    // Why the last load did not parse (status_ok when it did).
    const pugi::xml_parse_result& GetParseResult() const { return m_result; }
    // True when the file was read but is not a well-formed document.
    bool IsMalformed() const { return !m_result && m_result.status != pugi::status_file_not_found; }
    // Where and why the parse stopped: "<reason> at offset N (line L)".
    std::string DescribeParseError() const;

private:
    pugi::xml_document m_document;
    pugi::xml_parse_result m_result;
};

}  // namespace QVX
