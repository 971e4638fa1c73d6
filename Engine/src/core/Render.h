#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Mesh.h"
#include "core/Vector.h"
#include "core/Vertex.h"
#include "platform/RenderDevice.h"

namespace QVX {

class CTexture;

// The screen metrics the renderer needs: the back buffer and the canvas-to-window scale.
struct SRenderViewport {
    float backBufferWidth = 1024.0f;
    float backBufferHeight = 768.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaledCanvasHeight = 768.0f;
};

// The sprite renderer: batches meshes into one vertex and one 16-bit index buffer and draws a
// batch whenever the texture changes, a buffer fills, or a state change needs it.
class CRender {
public:
    static constexpr int kMaxVertices = 60000;
    static constexpr int kMaxIndices = 60000;
    enum BlendMode { kBlendAdditive = 0, kBlendInverse = 1, kBlendMultiply = 2, kBlendNormal = 3 };

    CRender();
    virtual ~CRender();
    CRender(const CRender&) = delete;
    CRender& operator=(const CRender&) = delete;

    // Takes the device and creates it for the viewport; false (with a console message) on failure.
    bool Create(std::shared_ptr<platform::IRenderDevice> device, const SRenderViewport& viewport);
    // Creates or re-creates the device state for new metrics, framed by the render-change callback 0 and 1.
    bool CreateDevice(const SRenderViewport& viewport);
    bool HasDevice() const { return m_ready; }
    const std::shared_ptr<platform::IRenderDevice>& GetDevice() const { return m_device; }

    void BeginFrame();
    // Draws the pending batch.
    virtual void Flush(bool relock);
    void AddMesh(CTexture* texture, const CMesh& mesh);
    void EndFrame();

    // 0 the sprite state; 1 and 2 the lit and material states (the same sprite state here); -1 forgets the cache.
    virtual void SetRenderMode(int mode);
    // 0 additive, 1 inverse-destination, 2 multiply-add, 3 normal alpha.
    void SetBlendMode(int mode);
    int GetBlendMode() const { return m_blendMode; }
    // Repeat (true) or clamp addressing for what follows; a change ends the batch.
    void SetTextureWrap(bool wrap);
    bool GetTextureWrap() const { return m_wrap; }

    // An untextured band of twice the width around the segment, in normal blending.
    virtual void DrawLine(float width, float x1, float y1, float x2, float y2, Color color);

    // Geometry drawn after Begin writes the mask only; after Apply, drawing shows only inside it.
    // Masks nest: End of an inner mask (a clipping widget inside the frame's canvas mask) puts
    // the outer one back in force; End of the outermost turns the stencil off.
    void BeginStencilMask();
    void ApplyStencilMask();
    void EndStencilMask();
    // Masks applied and not yet ended.
    int GetStencilDepth() const { return int(m_masks.size()); }

    // A program with one sampler ("uTexture") standing in for an effect; 0 on failure.
    platform::ProgramHandle CreateEffect(const char* vertexSource, const char* fragmentSource);
    // Meshes added until EndShaderPass are drawn with the effect (none: the sprite program).
    void BeginShaderPass(platform::ProgramHandle effect);
    void EndShaderPass();

    // Video frames: creates the holder's texture on first use (and again when the frame size
    // changes) and copies RGB(A) pixels into it; three-channel frames get alpha 255.
    void UpdateTextureRGB(const uint8_t* pixels, int channels, int width, int height, CTexture*& holder);
    // The left half of the frame carries the colour, the first byte of each right-half pixel the alpha.
    void UpdateTextureSplitAlpha(const uint8_t* pixels, int channels, int width, int height, CTexture*& holder);
    void ReleaseVideoTexture(CTexture*& holder);

    std::vector<std::vector<uint8_t>> CreateAlphaMask(const CTexture* texture, int x1, int y1, int x2, int y2) const;

    // Raised with 0 just before the device is created and with 1 right after.
    void SetRenderChangeCallback(std::function<void(int)> callback) { m_renderChange = std::move(callback); }
    // Read at the end of each device creation: the configuration's "cheats".
    void SetCheatsSource(std::function<bool()> source) { m_cheatsSource = std::move(source); }
    void SetDebugFlag(bool on) { m_debug = on; }
    bool GetDebugFlag() const { return m_debug; }
    // The application's debug batch limit (-1 draws every batch), asked at each flush.
    void SetDebugBatchLimitSource(std::function<int()> source) { m_batchLimitSource = std::move(source); }

    float GetCanvasHeight() const { return m_canvasHeight; }
    int GetBatchesDrawn() const { return m_batchesDrawn; }
    // What the last finished frame sent to the device: its draw calls and triangles.
    int GetLastFrameDrawCalls() const { return m_lastFrameDrawCalls; }
    int GetLastFrameTriangles() const { return m_lastFrameTriangles; }
    // Column-major canvas-to-clip matrix.
    const float* GetTransform() const { return m_transform; }

private:
    void ApplyRenderMode(int mode);
    void ApplyBlend();
    void UploadVideo(int width, int height, CTexture*& holder);

    std::shared_ptr<platform::IRenderDevice> m_device;
    bool m_ready = false;
    std::unique_ptr<SVertex[]> m_vertices;
    std::unique_ptr<uint16_t[]> m_indices;
    CMesh m_quad;
    float m_transform[16] = {};
    float m_canvasHeight = 0.0f;
    bool m_debug = false;
    CTexture* m_currentTexture = nullptr;
    platform::TextureHandle m_currentHandle = 0;
    int m_blendMode = kBlendNormal;
    bool m_wrap = false;
    int m_renderMode = -1;
    int m_pendingVertices = 0;
    int m_pendingIndices = 0;
    int m_batchesDrawn = 0;
    int m_drawCalls = 0;
    int m_triangles = 0;
    int m_lastFrameDrawCalls = 0;
    int m_lastFrameTriangles = 0;
    int m_lastRefused = -1;
    bool m_inPass = false;
    // The geometry of each applied mask, kept so ending an inner one can write the outer again.
    struct SMaskGeometry {
        std::vector<SVertex> vertices;
        std::vector<uint16_t> indices;
    };
    std::vector<SMaskGeometry> m_masks;
    SMaskGeometry m_maskBeingWritten;
    bool m_writingMask = false;
    void WriteMask(const SMaskGeometry& mask);
    std::vector<uint8_t> m_videoScratch;
    std::function<void(int)> m_renderChange;
    std::function<bool()> m_cheatsSource;
    std::function<int()> m_batchLimitSource;
};

}  // namespace QVX
