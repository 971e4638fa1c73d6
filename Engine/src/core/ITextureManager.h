#pragma once

namespace QVX {
class CTexture; class CTextureResource;
class ITextureManager { public: virtual ~ITextureManager() = default;
  // Decodes resource.GetData()/GetSize() into a new CTexture, sets resource.texture, width, height and frees the bytes.
  // On failure sets the placeholder texture (and its size) and returns false.
  virtual bool LoadTexture(CTextureResource& resource) = 0;
  virtual CTexture* GetDefaultTexture() = 0;               // the shared 32x32 placeholder
  virtual void ReleaseTexture(CTexture* texture) = 0;       // deletes unless it is the placeholder
};
}
