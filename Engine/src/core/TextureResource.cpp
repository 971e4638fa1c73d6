#include "core/TextureResource.h"

#include "core/TextureManager.h"

namespace QVX {

CTextureResource::~CTextureResource() {
    if (texture && m_textures) m_textures->ReleaseTexture(texture);
}

bool CTextureResource::Load(IFileSystem& fs, const std::string& path) {
    const bool found = IResource::Load(fs, path);
    // Without a decoder the bytes are kept for a later one; callers still see "not loaded".
    if (!m_textures) return false;
    if (found) return m_textures->LoadTexture(*this);
    FreeData();
    texture = m_textures->GetDefaultTexture();
    width = height = kPlaceholderSize;
    return false;
}

}  // namespace QVX
