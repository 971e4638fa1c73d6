/*
 * Reads a file through the base class and parses its bytes, keeping the parse result for error
 * reports.
 */
#include "core/XMLResource.h"

#include <algorithm>

namespace QVX {

bool CXMLResource::Load(IFileSystem& fs, const std::string& path) {
    m_document.reset();
    m_result = pugi::xml_parse_result();
    if (!IResource::Load(fs, path)) {
        // Every failed read gets this status, which IsMalformed uses to tell it from bad XML.
        m_result.status = pugi::status_file_not_found;
        return false;
    }
    m_result = m_document.load_buffer(GetData(), static_cast<size_t>(GetSize()));
    return static_cast<bool>(m_result);
}

std::string CXMLResource::DescribeParseError() const {
    const auto size = static_cast<ptrdiff_t>(GetSize());
    const ptrdiff_t offset = std::clamp<ptrdiff_t>(m_result.offset, 0, size);
    const uint8_t* data = GetData();
    const auto line = data ? std::count(data, data + offset, '\n') + 1 : 1;
    return std::string(m_result.description()) + " at offset " + std::to_string(m_result.offset) + " (line " +
           std::to_string(line) + ")";
}

}  // namespace QVX
