/*
 * Holds an image in up to three forms: pending pixels, an alpha copy for masks and a device
 * texture. SetPixels fills the first two, Upload trades the pixels for a device handle, and the
 * alpha stays so that masks work after the upload. SetDeviceTexture skips the pixel stage
 * altogether.
 */
#include "core/Texture.h"

namespace QVX {

CTexture::~CTexture() { ReleaseDeviceTexture(); }

void CTexture::ReleaseDeviceTexture() {
    if (m_handle) {
        // The device is held weakly; once it is gone, the handle is only forgotten.
        if (auto device = m_device.lock()) device->DestroyTexture(m_handle);
        m_handle = 0;
    }
    m_device.reset();
}

void CTexture::SetPixels(int width, int height, std::vector<uint8_t> bgra) {
    // Upload returns an existing handle at once, so the old one must go or the new pixels would
    // not reach the device.
    ReleaseDeviceTexture();
    const size_t count = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    // A short buffer is filled up with transparent black, because the device is given no length,
    // only the width and height.
    if (bgra.size() < count * 4) bgra.resize(count * 4, 0);
    m_width = count ? width : 0;
    m_height = count ? height : 0;
    m_size = Vector(float(m_width), float(m_height));
    // A picture without a see-through pixel (a photo, a backdrop) keeps no copy: its mask is full.
    m_opaque = count > 0;
    for (size_t i = 0; i < count && m_opaque; ++i) m_opaque = bgra[i * 4 + 3] == 255;
    m_alpha.clear();
    if (!m_opaque) {
        m_alpha.resize(count);
        for (size_t i = 0; i < count; ++i) m_alpha[i] = bgra[i * 4 + 3];
    }
    m_alpha.shrink_to_fit();
    m_pixels = std::move(bgra);
}

platform::TextureHandle CTexture::Upload(const std::shared_ptr<platform::IRenderDevice>& device) {
    if (m_handle || !device || m_pixels.empty()) return m_handle;
    m_handle = device->CreateTexture(m_width, m_height, m_pixels.data());
    // On failure the pixels stay, so a later call can try again.
    if (m_handle) {
        m_device = device;
        m_pixels.clear();
        m_pixels.shrink_to_fit();
    }
    return m_handle;
}

void CTexture::SetDeviceTexture(const std::shared_ptr<platform::IRenderDevice>& device, platform::TextureHandle handle,
                                int width, int height) {
    // Must run before m_device changes, as the old handle belongs to the old device. The same
    // handle given again is kept alive.
    if (handle != m_handle) ReleaseDeviceTexture();
    m_handle = handle;
    m_device = device;
    m_width = width;
    m_height = height;
    m_size = Vector(float(width), float(height));
    m_pixels.clear();
    m_alpha.clear();
    // With no alpha and not opaque, masks of this texture are all 0.
    m_opaque = false;
}

std::vector<std::vector<uint8_t>> CTexture::CreateAlphaMask(int x1, int y1, int x2, int y2) const {
    std::vector<std::vector<uint8_t>> mask;
    if (x2 <= x1 || y2 <= y1) return mask;
    // Indexed [x - x1][y - y1]: x1 = -2 and x2 = 3 give 6 columns, and image column 0 lands in
    // mask column 2.
    mask.assign(size_t(x2 - x1) + 1, std::vector<uint8_t>(size_t(y2 - y1) + 1, 0));
    if (m_alpha.empty() && !m_opaque) return mask;
    // Pixels outside the image are skipped; a negative x must not wrap into the previous row.
    for (int x = x1 < 0 ? 0 : x1; x < x2 && x < m_width; ++x)
        for (int y = y1 < 0 ? 0 : y1; y < y2 && y < m_height; ++y)
            if (m_opaque || m_alpha[size_t(y) * size_t(m_width) + size_t(x)] != 0) mask[size_t(x - x1)][size_t(y - y1)] = 1;
    return mask;
}

}  // namespace QVX
