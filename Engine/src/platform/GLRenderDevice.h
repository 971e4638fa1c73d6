#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProgramBinaryCache.h"
#include "platform/RenderDevice.h"

namespace QVX::platform {

// The render device on OpenGL 3.3 core (through libepoxy). It needs a current context on the
// calling thread; the window that owns the context swaps the buffers through the present callback.
class CGLRenderDevice : public IRenderDevice {
public:
    // Sizes of the streaming buffers, in vertices and 16-bit indices.
    CGLRenderDevice(int maxVertices = 60000, int maxIndices = 60000);
    ~CGLRenderDevice() override;
    CGLRenderDevice(const CGLRenderDevice&) = delete;
    CGLRenderDevice& operator=(const CGLRenderDevice&) = delete;

    void SetPresentCallback(std::function<void()> present) { m_present = std::move(present); }
    // Where linked programs are kept between runs; none by default.
    void SetProgramCache(CProgramBinaryCache cache) { m_programCache = std::move(cache); }

    bool Create(int backBufferWidth, int backBufferHeight, std::string& error) override;
    bool IsReady() const override { return m_ready; }
    int GetMaxTextureSide() const override { return m_maxTextureSide; }
    void SetTransform(const float matrix[16]) override;
    void Clear(uint32_t argb, int stencil) override;
    void BeginScene() override;
    void EndScene() override {}
    void Present() override;
    TextureHandle CreateTexture(int width, int height, const uint8_t* bgra) override;
    void UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) override;
    void DestroyTexture(TextureHandle texture) override;
    ProgramHandle CreateProgram(const char* vertexSource, const char* fragmentSource, std::string& error) override;
    void DestroyProgram(ProgramHandle program) override;
    void UseProgram(ProgramHandle program) override;
    void SetBlend(BlendFactor source, BlendFactor dest) override;
    void SetAlphaTest(bool enabled) override;
    void SetTextureWrap(bool wrap) override { m_wrap = wrap; }
    void SetStencil(StencilMode mode) override;
    void DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount, const uint16_t* indices,
                     int indexCount) override;
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;

private:
    struct SProgram {
        uint32_t name = 0;
        int transform = -1, useTexture = -1, alphaTest = -1, sampler = -1;
        // What the program's uniforms hold, so a switch back to it sends only what changed.
        uint32_t transformVersion = 0;
        int useTextureValue = -1, alphaTestValue = -1;
    };
    bool BuildProgram(const char* vs, const char* fs, SProgram& out, std::string& error);
    // The program of the effect in use, else the sprite program for the draw's state.
    SProgram& ProgramFor(bool textured);
    bool BuildSprite(int state, std::string& error);
    void BindProgram(SProgram& program, bool textured);
    void DrainDeadTextures();
    void WarmUp();
    void Release();

    int m_maxVertices, m_maxIndices;
    bool m_ready = false;
    bool m_warmedUp = false;
    int m_width = 0, m_height = 0;
    int m_maxTextureSide = 0;
    uint32_t m_vao = 0, m_vbo = 0, m_ibo = 0;
    // The sprite programs by state: bit 0 textured, bit 1 alpha test.
    static constexpr int kTexturedSprite = 1;
    SProgram m_sprites[4];
    bool m_spriteFailed[4] = {false, false, false, false};
    std::vector<SProgram> m_programs;  // handle = index + 1
    ProgramHandle m_effect = 0;
    uint32_t m_boundProgram = 0;
    float m_transform[16] = {};
    uint32_t m_transformVersion = 1;
    bool m_alphaTest = false;
    bool m_wrap = false;
    std::function<void()> m_present;
    CProgramBinaryCache m_programCache;
    std::thread::id m_owner;
    std::mutex m_deadMutex;
    std::vector<uint32_t> m_deadTextures;
};

}  // namespace QVX::platform
