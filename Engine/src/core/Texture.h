#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Vector.h"
#include "platform/RenderDevice.h"

namespace QVX {

// A decoded image and, once it has been drawn, its device texture. Decoding may happen on any
// thread; the device texture is made on the main thread at first use, from the pixels kept until then.
class CTexture {
public:
    CTexture() = default;
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Takes width x height B, G, R, A pixels, rows top to bottom; keeps a copy of the alpha for masks
    // unless every pixel is opaque.
    void SetPixels(int width, int height, std::vector<uint8_t> bgra);

    // Width and height in pixels (z 0).
    const Vector& GetSize() const { return m_size; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // One byte a pixel, rows top to bottom; empty for textures made without pixels or opaque ones.
    const std::vector<uint8_t>& GetAlpha() const { return m_alpha; }
    // Made from pixels that are all opaque.
    bool IsOpaque() const { return m_opaque; }
    // Pixels not yet handed to a device (empty afterwards).
    const std::vector<uint8_t>& GetPendingPixels() const { return m_pixels; }

    // The device texture, made from the pending pixels when there is none yet. Main thread only.
    platform::TextureHandle Upload(const std::shared_ptr<platform::IRenderDevice>& device);
    platform::TextureHandle GetHandle() const { return m_handle; }
    // Adopts a texture made directly on the device (video frames); the old one is released.
    void SetDeviceTexture(const std::shared_ptr<platform::IRenderDevice>& device, platform::TextureHandle handle,
                          int width, int height);

    // 1 where the alpha is not 0, for x1 <= x < x2 and y1 <= y < y2, as x2 - x1 + 1 columns of
    // y2 - y1 + 1 bytes (the last column and row stay 0). Empty for an empty or inverted rectangle.
    std::vector<std::vector<uint8_t>> CreateAlphaMask(int x1, int y1, int x2, int y2) const;

private:
    void ReleaseDeviceTexture();

    Vector m_size;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_alpha;
    bool m_opaque = false;
    platform::TextureHandle m_handle = 0;
    std::weak_ptr<platform::IRenderDevice> m_device;
};

}  // namespace QVX
