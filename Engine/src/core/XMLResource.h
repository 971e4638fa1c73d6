#pragma once
#include <pugixml.hpp>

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

private:
    pugi::xml_document m_document;
    pugi::xml_parse_result m_result;
};

}  // namespace QVX
