/*
 * Reads a whole file into a buffer the resource owns, and records its path even when the file is
 * not found.
 */
#include "core/Resource.h"

#include "core/FileSystem.h"

namespace QVX {

IResource::~IResource() = default;

bool IResource::Load(IFileSystem& fs, const std::string& path) {
    m_name = path;
    m_path = path;
    SFileData data = fs.ReadFile(path, "rb");
    if (data.notFound) return false;
    m_data = std::move(data.bytes);
    m_size = data.size;
    return true;
}

void IResource::FreeData() {
    m_data.reset();
    m_size = 0;
}

}  // namespace QVX
