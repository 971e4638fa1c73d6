#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace QVX::platform {

// Device texture and program names; 0 means none (for programs: the built-in sprite program).
using TextureHandle = uint32_t;
using ProgramHandle = uint32_t;

// The vertex layout every draw hands over: 24 bytes, position x y z (floats), a colour packed
// 0xAARRGGBB (so the bytes in memory are B, G, R, A) and one texture coordinate pair.
constexpr int kVertexStride = 24;
constexpr int kVertexColorOffset = 12;
constexpr int kVertexUVOffset = 16;

enum class BlendFactor { One, SrcAlpha, InvSrcAlpha, DestColor, InvDestColor };

// The three steps of stencil masking: off, writing the mask (nothing visible), drawing inside it.
enum class StencilMode { Off, WriteMask, TestMask };

// The render device the sprite renderer draws through: a real GPU device or a recording one.
// Every call is made on the thread that created the device, except DestroyTexture. The device
// logs nothing: a failing call says why in its error text and the caller reports it.
class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;

    // Prepares buffers and state for a back buffer of this size; false (and why) when it cannot draw.
    virtual bool Create(int backBufferWidth, int backBufferHeight, std::string& error) = 0;
    virtual bool IsReady() const = 0;
    // The largest width or height a texture may have; 0 while not known (before Create).
    virtual int GetMaxTextureSide() const = 0;

    // Column-major 4x4 matrix taking vertex positions to clip space.
    virtual void SetTransform(const float matrix[16]) = 0;
    virtual void Clear(uint32_t argb, int stencil) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;

    // Pixels are width x height x 4 bytes in B, G, R, A order, rows top to bottom, no padding.
    virtual TextureHandle CreateTexture(int width, int height, const uint8_t* bgra) = 0;
    virtual void UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) = 0;
    // May be called from any thread; the name is freed on the device's thread.
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // A program with one sampler standing in for an effect; 0 (and why) on a compile or link failure.
    virtual ProgramHandle CreateProgram(const char* vertexSource, const char* fragmentSource, std::string& error) = 0;
    virtual void DestroyProgram(ProgramHandle program) = 0;
    virtual void UseProgram(ProgramHandle program) = 0;

    virtual void SetBlend(BlendFactor source, BlendFactor dest) = 0;
    virtual void SetAlphaTest(bool enabled) = 0;
    // Texture addressing of the following draws: repeat (true) or clamp to the edge.
    virtual void SetTextureWrap(bool wrap) = 0;
    virtual void SetStencil(StencilMode mode) = 0;

    // An indexed triangle list with the texture on sampler 0 (0: untextured, vertex colour only).
    virtual void DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount, const uint16_t* indices,
                             int indexCount) = 0;

    // The back buffer as RGBA bytes, rows top to bottom; false when it cannot be read.
    virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace QVX::platform
