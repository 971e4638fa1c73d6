/*
 * Repeats on a mirror device what the caller asks of the first one, provided the mirror's own
 * Create succeeded. State such as the transform, blending and current program is passed on even
 * while mirroring is off, so the mirror is in step when it is switched on; Clear and DrawIndexed
 * wait for the switch. Callers hold only the first device's handles, and two maps turn these into
 * the mirror's, with 0 for no counterpart. Create must come before textures and programs are made,
 * because a handle recorded as 0 is not filled in later.
 */
#include "TeeRenderDevice.h"

using QVX::platform::ProgramHandle;
using QVX::platform::TextureHandle;

CTeeRenderDevice::CTeeRenderDevice(std::shared_ptr<QVX::platform::IRenderDevice> first,
                                   std::shared_ptr<QVX::platform::IRenderDevice> mirror, int width, int height)
    : m_first(std::move(first)), m_mirror(std::move(mirror)), m_width(width), m_height(height) {}

// Reads at the size given to the constructor, and returns false with rgba untouched if the mirror
// is not ready.
bool CTeeRenderDevice::ReadMirror(std::vector<uint8_t>& rgba) {
    return m_mirrorReady && m_mirror->ReadPixels(m_width, m_height, rgba);
}

bool CTeeRenderDevice::Create(int backBufferWidth, int backBufferHeight, std::string& error) {
    // A mirror that cannot draw leaves the run as it is: only its pictures are missing.
    m_mirrorReady = m_mirror->Create(m_width, m_height, m_mirrorError);
    // Keeps GetMirrorError from being empty after a failed mirror, even if the device gave no
    // reason.
    if (!m_mirrorReady && m_mirrorError.empty()) m_mirrorError = "the picture device could not be made";
    // The first device alone decides the result and fills the caller's error.
    return m_first->Create(backBufferWidth, backBufferHeight, error);
}

void CTeeRenderDevice::SetTransform(const float matrix[16]) {
    m_first->SetTransform(matrix);
    if (m_mirrorReady) m_mirror->SetTransform(matrix);
}

void CTeeRenderDevice::Clear(uint32_t argb, int stencil) {
    m_first->Clear(argb, stencil);
    // Skipped together with the draws, so frames outside mirroring do not clear the picture last
    // drawn there.
    if (m_mirroring && m_mirrorReady) m_mirror->Clear(argb, stencil);
}

void CTeeRenderDevice::BeginScene() {
    m_first->BeginScene();
    if (m_mirrorReady) m_mirror->BeginScene();
}

void CTeeRenderDevice::EndScene() {
    m_first->EndScene();
    if (m_mirrorReady) m_mirror->EndScene();
}

// The mirror's frame stays in its back buffer to be read.
void CTeeRenderDevice::Present() { m_first->Present(); }

TextureHandle CTeeRenderDevice::CreateTexture(int width, int height, const uint8_t* bgra) {
    const TextureHandle texture = m_first->CreateTexture(width, height, bgra);
    if (texture == 0) return 0;
    const TextureHandle mirrored = m_mirrorReady ? m_mirror->CreateTexture(width, height, bgra) : 0;
    std::lock_guard<std::mutex> lock(m_texturesMutex);
    // If the first device returns 7 and the mirror 3, this stores 7 -> 3. The lock covers the map
    // alone, not the device calls.
    m_textures[texture] = mirrored;
    return texture;
}

TextureHandle CTeeRenderDevice::MirrorTexture(TextureHandle texture) {
    std::lock_guard<std::mutex> lock(m_texturesMutex);
    const auto at = m_textures.find(texture);
    return at == m_textures.end() ? 0 : at->second;
}

void CTeeRenderDevice::UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) {
    m_first->UpdateTexture(texture, width, height, bgra);
    if (const TextureHandle mirrored = MirrorTexture(texture); mirrored && m_mirrorReady)
        m_mirror->UpdateTexture(mirrored, width, height, bgra);
}

void CTeeRenderDevice::DestroyTexture(TextureHandle texture) {
    m_first->DestroyTexture(texture);
    TextureHandle mirrored = 0;
    {
        std::lock_guard<std::mutex> lock(m_texturesMutex);
        const auto at = m_textures.find(texture);
        // The first device has already had the call; a handle not in the map has nothing to
        // release on the mirror.
        if (at == m_textures.end()) return;
        mirrored = at->second;
        m_textures.erase(at);
    }
    if (mirrored && m_mirrorReady) m_mirror->DestroyTexture(mirrored);
}

ProgramHandle CTeeRenderDevice::CreateProgram(const char* vertexSource, const char* fragmentSource,
                                              std::string& error) {
    const ProgramHandle program = m_first->CreateProgram(vertexSource, fragmentSource, error);
    if (program == 0) return 0;
    std::string mirrorError;
    // The mirror's compile error is dropped and leaves a 0 entry. Unlike the textures, this map
    // has no lock, so program calls must not overlap across threads.
    m_programs[program] = m_mirrorReady ? m_mirror->CreateProgram(vertexSource, fragmentSource, mirrorError) : 0;
    return program;
}

void CTeeRenderDevice::DestroyProgram(ProgramHandle program) {
    m_first->DestroyProgram(program);
    const auto at = m_programs.find(program);
    if (at == m_programs.end()) return;
    if (at->second && m_mirrorReady) m_mirror->DestroyProgram(at->second);
    m_programs.erase(at);
}

void CTeeRenderDevice::UseProgram(ProgramHandle program) {
    m_first->UseProgram(program);
    const auto at = m_programs.find(program);
    // A program without a counterpart selects 0, so the mirror does not go on using the previous
    // one.
    if (m_mirrorReady) m_mirror->UseProgram(at == m_programs.end() ? 0 : at->second);
}

void CTeeRenderDevice::SetBlend(QVX::platform::BlendFactor source, QVX::platform::BlendFactor dest) {
    m_first->SetBlend(source, dest);
    if (m_mirrorReady) m_mirror->SetBlend(source, dest);
}

void CTeeRenderDevice::SetAlphaTest(bool enabled) {
    m_first->SetAlphaTest(enabled);
    if (m_mirrorReady) m_mirror->SetAlphaTest(enabled);
}

void CTeeRenderDevice::SetTextureWrap(bool wrap) {
    m_first->SetTextureWrap(wrap);
    if (m_mirrorReady) m_mirror->SetTextureWrap(wrap);
}

void CTeeRenderDevice::SetStencil(QVX::platform::StencilMode mode) {
    m_first->SetStencil(mode);
    if (m_mirrorReady) m_mirror->SetStencil(mode);
}

void CTeeRenderDevice::DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount,
                                   const uint16_t* indices, int indexCount) {
    m_first->DrawIndexed(texture, vertices, vertexCount, indices, indexCount);
    // Texture 0 is passed on without a lookup, and a texture the mirror lacks is drawn as 0 too.
    if (m_mirroring && m_mirrorReady)
        m_mirror->DrawIndexed(texture ? MirrorTexture(texture) : 0, vertices, vertexCount, indices, indexCount);
}

bool CTeeRenderDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    return m_first->ReadPixels(width, height, rgba);
}
