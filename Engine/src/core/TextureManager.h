#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AtlasImage.h"

namespace pugi {
class xml_document;
}

namespace QVX {

class CTexture;
class CTextureResource;
class CResourceManager;
class IFileSystem;

// What resources need from a texture manager: decoding and the placeholder.
class ITextureManager {
public:
    virtual ~ITextureManager() = default;
    // Decodes the resource's bytes into a new texture, sets its texture and size and frees the bytes;
    // on failure sets the placeholder (and its size) and returns false.
    virtual bool LoadTexture(CTextureResource& resource) = 0;
    // The shared 32 x 32 placeholder.
    virtual CTexture* GetDefaultTexture() = 0;
    // Deletes the texture unless it is the placeholder.
    virtual void ReleaseTexture(CTexture* texture) = 0;
};

// Turns image bytes into textures, keeps the shared placeholder and the atlas image table.
// Decoding takes no lock and touches no device, so the loader thread may use it.
class CTextureManager : public ITextureManager {
public:
    static constexpr int kPlaceholderSize = 32;
    // The largest texture side assumed while the device has not said.
    static constexpr int kDefaultMaxTextureSide = 16384;

    CTextureManager();
    ~CTextureManager() override;
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Makes the placeholder (done by the constructor; a second call keeps the first).
    void Init();
    // Decodes the resource's bytes into a new texture and frees them; on failure the resource
    // gets the placeholder and the result is false.
    bool LoadTexture(CTextureResource& resource) override;
    CTexture* GetDefaultTexture() override { return m_placeholder.get(); }
    void ReleaseTexture(CTexture* texture) override;

    // The device's largest texture side, set when the render device is made; 0 or less: not known,
    // the default. Larger images are refused as too large.
    void SetMaxTextureSide(int side) { m_maxTextureSide = side > 0 ? side : kDefaultMaxTextureSide; }
    int GetMaxTextureSide() const { return m_maxTextureSide; }
    // A texture decoded before the device said its largest side and larger than that: said as a
    // decode would say it, and the resource gets the placeholder. False then.
    bool RefuseOversized(CTextureResource& resource);

    // A new texture from PNG ("png" extension) or other image bytes; none, with a message, when undecodable.
    CTexture* CreateTextureFromMemory(const uint8_t* data, size_t size, const std::string& path);

    std::vector<std::vector<uint8_t>> CreateAlphaMask(const CTexture* texture, int x1, int y1, int x2, int y2) const;

    // Reads one atlas description into the table; returns the number of regions stored.
    // Reads every description ("*.xml", case-sensitive) of the folder through the cache, in listing order.
    void LoadAtlases(IFileSystem& fs, CResourceManager& cache, const std::string& folder);
    int ParseAtlasDescription(const pugi::xml_document& document, const std::string& folder,
                              const std::string& atlasName);
    const SAtlasImage* GetAtlasImage(const std::string& id) const;
    const std::map<std::string, SAtlasImage>& GetAtlasImages() const { return m_atlas; }

private:
    std::unique_ptr<CTexture> m_placeholder;
    std::map<std::string, SAtlasImage> m_atlas;
    // Read by the loader thread while decoding.
    std::atomic<int> m_maxTextureSide{kDefaultMaxTextureSide};
};

}  // namespace QVX
