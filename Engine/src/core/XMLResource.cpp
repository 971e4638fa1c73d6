#include "core/XMLResource.h"

namespace QVX {

bool CXMLResource::Load(IFileSystem& fs, const std::string& path) {
    m_document.reset();
    m_result = pugi::xml_parse_result();
    if (!IResource::Load(fs, path)) {
        m_result.status = pugi::status_file_not_found;
        return false;
    }
    m_result = m_document.load_buffer(GetData(), static_cast<size_t>(GetSize()));
    return static_cast<bool>(m_result);
}

}  // namespace QVX
