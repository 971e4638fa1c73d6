/*
 * Implements IRenderDevice without drawing: the inline setters only store the current program,
 * alpha test and wrap, and Present only counts. SDrawCall pairs one draw's texture and counts with
 * the state the setters hold, so a test can read afterwards what each batch was drawn with. A test
 * sets its limits or a forced failure through the control setters, calls Create, runs the renderer
 * and then reads the records through the getters.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/RenderDevice.h"

namespace QVX::platform {

// A device without a GPU: counts what the renderer asks for and keeps the geometry of each draw,
// so batching and quad building can be checked (and timed) without a window.
class CRecordingRenderDevice : public IRenderDevice {
public:
    // Lies in memory exactly like the vertices a draw hands over: three floats take 12 bytes, so
    // color starts at kVertexColorOffset, u at 16 (kVertexUVOffset), and the whole is 24 bytes,
    // kVertexStride. Reordering or adding a field breaks that match.
    struct SRecordedVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // The defaults equal the device's own starting state below; keep the two in step.
    struct SDrawCall {
        TextureHandle texture = 0;
        ProgramHandle program = 0;
        BlendFactor source = BlendFactor::SrcAlpha;
        BlendFactor dest = BlendFactor::InvSrcAlpha;
        StencilMode stencil = StencilMode::Off;
        bool alphaTest = false;
        bool wrap = false;
        int vertexCount = 0;
        int indexCount = 0;
        std::vector<SRecordedVertex> vertices;  // empty when geometry is not kept
        std::vector<uint16_t> indices;
    };
    // Handles are index + 1, so erasing a record would renumber the textures after it; the alive
    // flag marks one without moving the others.
    struct STextureRecord {
        int width = 0, height = 0;
        std::vector<uint8_t> bgra;
        bool alive = true;
    };

    explicit CRecordingRenderDevice(bool keepGeometry = true) : m_keepGeometry(keepGeometry) {}

    bool Create(int backBufferWidth, int backBufferHeight, std::string& error) override;
    bool IsReady() const override { return m_ready; }
    // Stays 0 until m_ready is set, even when SetMaxTextureSide was called earlier, as the
    // interface asks for a limit that is not known yet.
    int GetMaxTextureSide() const override { return m_ready ? m_maxTextureSide : 0; }
    void SetTransform(const float matrix[16]) override;
    void Clear(uint32_t argb, int stencil) override;
    void BeginScene() override { ++m_scenes; }
    void EndScene() override {}
    void Present() override { ++m_presents; }
    TextureHandle CreateTexture(int width, int height, const uint8_t* bgra) override;
    void UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) override;
    void DestroyTexture(TextureHandle texture) override;
    ProgramHandle CreateProgram(const char* vertexSource, const char* fragmentSource, std::string& error) override;
    void DestroyProgram(ProgramHandle) override {}
    void UseProgram(ProgramHandle program) override { m_program = program; }
    void SetBlend(BlendFactor source, BlendFactor dest) override;
    void SetAlphaTest(bool enabled) override { m_alphaTest = enabled; }
    void SetTextureWrap(bool wrap) override { m_wrap = wrap; }
    bool GetTextureWrap() const { return m_wrap; }
    void SetStencil(StencilMode mode) override;
    void DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount, const uint16_t* indices,
                     int indexCount) override;
    // There are no pixels to give; false is the interface's answer for that, and the vector is
    // left as it was.
    bool ReadPixels(int, int, std::vector<uint8_t>&) override { return false; }

    // Test controls and records.
    void SetFailCreate(bool fail) { m_failCreate = fail; }
    // The side reported once created; 0 reports "not known".
    void SetMaxTextureSide(int side) { m_maxTextureSide = side; }
    int GetCreateCount() const { return m_creates; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const float* GetTransform() const { return m_transform; }
    // Refers to the live list: a pointer to one of its elements may dangle once another draw is
    // appended.
    const std::vector<SDrawCall>& GetDrawCalls() const { return m_draws; }
    const std::vector<STextureRecord>& GetTextures() const { return m_textures; }
    const std::vector<StencilMode>& GetStencilSteps() const { return m_stencilSteps; }
    int GetBlendChanges() const { return m_blendChanges; }
    int GetClears() const { return m_clears; }
    uint32_t GetLastClearColor() const { return m_clearColor; }
    int GetPresents() const { return m_presents; }
    void ResetRecords();

private:
    bool m_keepGeometry;
    bool m_failCreate = false;
    bool m_ready = false;
    int m_maxTextureSide = 16384;
    int m_creates = 0;
    int m_width = 0, m_height = 0;
    float m_transform[16] = {};
    std::vector<SDrawCall> m_draws;
    std::vector<STextureRecord> m_textures;  // handle = index + 1
    std::vector<StencilMode> m_stencilSteps;
    ProgramHandle m_program = 0;
    // Starts at 1 because 0 names the built-in sprite program.
    ProgramHandle m_nextProgram = 1;
    BlendFactor m_source = BlendFactor::SrcAlpha, m_dest = BlendFactor::InvSrcAlpha;
    StencilMode m_stencil = StencilMode::Off;
    bool m_alphaTest = false;
    bool m_wrap = false;
    int m_blendChanges = 0;
    int m_clears = 0;
    uint32_t m_clearColor = 0;
    int m_scenes = 0;
    int m_presents = 0;
};

}  // namespace QVX::platform
