#pragma once
#include <cstdint>

#include "core/Resource.h"

namespace QVX {

class CTexture;
class ITextureManager;

// An image file decoded by the texture manager. A missing or undecodable file carries the
// shared placeholder; without a texture manager only the bytes are kept.
class CTextureResource : public IResource {
public:
    static constexpr int32_t kPlaceholderSize = 32;

    explicit CTextureResource(ITextureManager* textures = nullptr) : m_textures(textures) {}
    ~CTextureResource() override;

    // True only when the bytes were read and decoded.
    bool Load(IFileSystem& fs, const std::string& path) override;

    CTexture* texture = nullptr;
    int32_t width = 0, height = 0;

private:
    ITextureManager* m_textures;
};

}  // namespace QVX
