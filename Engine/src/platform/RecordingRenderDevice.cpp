/*
 * Stands in for a render device by noting calls in memory instead of drawing. State setters keep
 * the latest value, DrawIndexed copies that state into a record, and counters and lists gather
 * what happened until ResetRecords empties them.
 */
#include "platform/RecordingRenderDevice.h"

#include <cstring>

namespace QVX::platform {

// DrawIndexed copies raw vertex bytes into these structs, so their size must equal the stride.
static_assert(sizeof(CRecordingRenderDevice::SRecordedVertex) == kVertexStride);

bool CRecordingRenderDevice::Create(int backBufferWidth, int backBufferHeight, std::string&) {
    // Counts attempts, including those that m_failCreate makes fail.
    ++m_creates;
    m_ready = !m_failCreate;
    m_width = backBufferWidth;
    m_height = backBufferHeight;
    return m_ready;
}

void CRecordingRenderDevice::SetTransform(const float matrix[16]) { std::memcpy(m_transform, matrix, sizeof(m_transform)); }

void CRecordingRenderDevice::Clear(uint32_t argb, int) {
    ++m_clears;
    m_clearColor = argb;
}

TextureHandle CRecordingRenderDevice::CreateTexture(int width, int height, const uint8_t* bgra) {
    STextureRecord t;
    t.width = width;
    t.height = height;
    // Four bytes per pixel, so a 2 by 2 picture keeps 16. Without pixels the record holds only the
    // size.
    if (bgra && width > 0 && height > 0) t.bgra.assign(bgra, bgra + size_t(width) * size_t(height) * 4);
    m_textures.push_back(std::move(t));
    // The handle is the index plus one, which leaves 0 free to mean no texture.
    return TextureHandle(m_textures.size());
}

void CRecordingRenderDevice::UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) {
    if (texture == 0 || texture > m_textures.size()) return;
    STextureRecord& t = m_textures[texture - 1];
    t.width = width;
    t.height = height;
    t.bgra.assign(bgra, bgra + size_t(width) * size_t(height) * 4);
}

void CRecordingRenderDevice::DestroyTexture(TextureHandle texture) {
    // The record is only marked, not erased: erasing would shift the later ones and break their
    // handles. A handle is therefore not given out twice.
    if (texture != 0 && texture <= m_textures.size()) m_textures[texture - 1].alive = false;
}

ProgramHandle CRecordingRenderDevice::CreateProgram(const char* vertexSource, const char* fragmentSource,
                                                    std::string&) {
    // The sources are not compiled; only a missing one fails.
    if (!vertexSource || !fragmentSource) return 0;
    return m_nextProgram++;
}

void CRecordingRenderDevice::SetBlend(BlendFactor source, BlendFactor dest) {
    m_source = source;
    m_dest = dest;
    ++m_blendChanges;
}

void CRecordingRenderDevice::SetStencil(StencilMode mode) {
    m_stencil = mode;
    m_stencilSteps.push_back(mode);
}

void CRecordingRenderDevice::DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount,
                                         const uint16_t* indices, int indexCount) {
    SDrawCall d;
    d.texture = texture;
    d.program = m_program;
    d.source = m_source;
    d.dest = m_dest;
    d.stencil = m_stencil;
    d.alphaTest = m_alphaTest;
    d.wrap = m_wrap;
    d.vertexCount = vertexCount;
    d.indexCount = indexCount;
    // Copied only on request, as the caller's arrays may change after the draw; the counts are
    // recorded either way.
    if (m_keepGeometry) {
        d.vertices.resize(size_t(vertexCount));
        std::memcpy(d.vertices.data(), vertices, size_t(vertexCount) * kVertexStride);
        d.indices.assign(indices, indices + indexCount);
    }
    m_draws.push_back(std::move(d));
}

// Textures, the number of creates, the last clear colour and the current state survive, so handles
// stay valid and the next draw still records the blend and stencil set earlier.
void CRecordingRenderDevice::ResetRecords() {
    m_draws.clear();
    m_stencilSteps.clear();
    m_blendChanges = 0;
    m_clears = 0;
    m_presents = 0;
}

}  // namespace QVX::platform
