#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/RenderDevice.h"

// Hands every call to a first device, whose names and answers the renderer sees, and to a
// second one; the draws reach the second only while mirroring is on. A replay keeps drawing
// into its recording device and copies just the frames it photographs onto a real one.
class CTeeRenderDevice : public QVX::platform::IRenderDevice {
public:
    // The mirror is made width x height, whatever back buffer the renderer asks for: the
    // transform is in clip space, so the frame lands scaled.
    CTeeRenderDevice(std::shared_ptr<QVX::platform::IRenderDevice> first,
                     std::shared_ptr<QVX::platform::IRenderDevice> mirror, int width, int height);

    // The draws of the frames from now on go to the mirror as well (or no longer).
    void SetMirroring(bool on) { m_mirroring = on; }
    // The mirror's back buffer, width x height RGBA, rows top to bottom.
    bool ReadMirror(std::vector<uint8_t>& rgba);
    const std::string& GetMirrorError() const { return m_mirrorError; }

    bool Create(int backBufferWidth, int backBufferHeight, std::string& error) override;
    bool IsReady() const override { return m_first->IsReady(); }
    int GetMaxTextureSide() const override { return m_first->GetMaxTextureSide(); }
    void SetTransform(const float matrix[16]) override;
    void Clear(uint32_t argb, int stencil) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    QVX::platform::TextureHandle CreateTexture(int width, int height, const uint8_t* bgra) override;
    void UpdateTexture(QVX::platform::TextureHandle texture, int width, int height, const uint8_t* bgra) override;
    void DestroyTexture(QVX::platform::TextureHandle texture) override;
    QVX::platform::ProgramHandle CreateProgram(const char* vertexSource, const char* fragmentSource,
                                               std::string& error) override;
    void DestroyProgram(QVX::platform::ProgramHandle program) override;
    void UseProgram(QVX::platform::ProgramHandle program) override;
    void SetBlend(QVX::platform::BlendFactor source, QVX::platform::BlendFactor dest) override;
    void SetAlphaTest(bool enabled) override;
    void SetTextureWrap(bool wrap) override;
    void SetStencil(QVX::platform::StencilMode mode) override;
    void DrawIndexed(QVX::platform::TextureHandle texture, const void* vertices, int vertexCount,
                     const uint16_t* indices, int indexCount) override;
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;

private:
    QVX::platform::TextureHandle MirrorTexture(QVX::platform::TextureHandle texture);

    std::shared_ptr<QVX::platform::IRenderDevice> m_first;
    std::shared_ptr<QVX::platform::IRenderDevice> m_mirror;
    int m_width;
    int m_height;
    bool m_mirroring = false;
    bool m_mirrorReady = false;
    std::string m_mirrorError;
    // Textures may be given back from any thread.
    std::mutex m_texturesMutex;
    std::map<QVX::platform::TextureHandle, QVX::platform::TextureHandle> m_textures;
    std::map<QVX::platform::ProgramHandle, QVX::platform::ProgramHandle> m_programs;
};
