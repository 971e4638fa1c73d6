/*
 * Gathers meshes into one vertex and index batch and sends it to the device as a single draw call
 * when the texture, blending, wrap, stencil or shader changes, or when the buffers fill. Each such
 * change flushes first, because waiting geometry must be drawn under the state it was added with.
 * A frame runs from BeginFrame through AddMesh calls to EndFrame, after Create has succeeded. The
 * current texture and its device handle are cached together; places that clear them make the next
 * mesh fetch its handle again. Applied stencil masks are kept on a stack so that nested ones can
 * be restored.
 */
#include "core/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Logger.h"
#include "core/Texture.h"
#include "platform/Console.h"

namespace QVX {

using platform::BlendFactor;

// Vertices are handed to the device as raw memory, so moving a field in SVertex must break the
// build rather than the picture.
static_assert(offsetof(SVertex, color) == platform::kVertexColorOffset);
static_assert(offsetof(SVertex, u) == platform::kVertexUVOffset);

CRender::CRender()
    : m_vertices(std::make_unique<SVertex[]>(kMaxVertices)), m_indices(std::make_unique<uint16_t[]>(kMaxIndices)) {
    m_quad.CreateQuad();
    // Steps over the diagonal entries 0, 5, 10 and 15, giving an identity matrix until
    // CreateDevice computes the real one.
    for (int i = 0; i < 16; i += 5) m_transform[i] = 1.0f;
}

CRender::~CRender() = default;

// Shares ownership of the device. m_ready drops first, so after a failure the drawing methods
// return early; the cached handle is dropped because it belonged to the previous device.
bool CRender::Create(std::shared_ptr<platform::IRenderDevice> device, const SRenderViewport& viewport) {
    m_device = std::move(device);
    m_ready = false;
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    if (!m_device) {
        platform::ConsolePrint(platform::ConsoleKind::Plain, "Could not create the render device");
        return false;
    }
    return CreateDevice(viewport);
}

// The change callback gets 0 before the device is created and 1 only after success, so a listener
// can see a 0 with no 1 following. Geometry still waiting is discarded, not drawn.
bool CRender::CreateDevice(const SRenderViewport& viewport) {
    if (m_renderChange) m_renderChange(0);
    m_pendingVertices = m_pendingIndices = 0;
    std::string error;
    m_ready = m_device && m_device->Create(int(viewport.backBufferWidth), int(viewport.backBufferHeight), error);
    if (!error.empty()) GetLog().WriteError(error);
    if (!m_ready) {
        platform::ConsolePrint(platform::ConsoleKind::Error, "ERROR: Cannot create any type of device!");
        return false;
    }
    // Canvas (x, y) lands at back-buffer pixel (w / 2 + x sx, h / 2 + y sy), y downward.
    std::memset(m_transform, 0, sizeof(m_transform));
    // The canvas origin is the centre of the screen. With a 1600x1200 back buffer and a scale of
    // 2, entry 0 is 0.0025, so x = 400 maps to 1, the right edge; y = 300 maps to -1, the bottom.
    m_transform[0] = viewport.backBufferWidth > 0 ? 2.0f * viewport.scaleX / viewport.backBufferWidth : 0.0f;
    m_transform[5] = viewport.backBufferHeight > 0 ? -2.0f * viewport.scaleY / viewport.backBufferHeight : 0.0f;
    m_transform[10] = 1.0f;
    m_transform[15] = 1.0f;
    // Back from scaled pixels to canvas units: 1200 at a scale of 2 gives 600.
    m_canvasHeight = viewport.scaleY != 0.0f ? viewport.scaledCanvasHeight / viewport.scaleY : 0.0f;
    m_device->SetTransform(m_transform);
    // No mode is in force on the new device, so the next SetRenderMode(0) or non-empty flush sets
    // the sprite state again.
    m_renderMode = -1;
    // A re-created device starts in normal blending; the cached mode is put back on it.
    ApplyBlend();
    m_device->SetTextureWrap(m_wrap);
    if (m_renderChange) m_renderChange(1);
    if (m_cheatsSource) m_debug = m_cheatsSource();
    return true;
}

// Masks left open by the previous frame are forgotten here, and geometry added between frames is
// dropped.
void CRender::BeginFrame() {
    if (!m_ready) return;
    m_device->BeginScene();
    m_device->Clear(0xFF000000u, 0);
    m_pendingVertices = m_pendingIndices = 0;
    m_batchesDrawn = 0;
    m_drawCalls = m_triangles = 0;
    m_masks.clear();
    m_writingMask = false;
    m_currentTexture = nullptr;
    m_currentHandle = 0;
}

// Draws the waiting batch and empties it. Fewer than three indices make no triangle and are
// dropped. The cached texture stays, so further meshes using it can start the next batch directly.
void CRender::Flush(bool) {
    if (!m_ready || m_pendingIndices < 3) {
        m_pendingVertices = m_pendingIndices = 0;
        return;
    }
    ++m_batchesDrawn;
    // The sprite state is applied directly: going through SetRenderMode would flush this batch from inside itself.
    if (m_renderMode != 0) ApplyRenderMode(0);
    // With the debug flag on, a limit of 3 draws only the first three batches of a frame, and -1
    // draws all. Skipped batches still advance m_batchesDrawn, but do not count as draw calls.
    const int limit = m_batchLimitSource ? m_batchLimitSource() : -1;
    if (!m_debug || limit == -1 || m_batchesDrawn - 1 < limit) {
        const platform::TextureHandle handle = m_currentHandle;
        // Only whole triangles are sent: 7 indices become 6.
        const int indexCount = m_pendingIndices - m_pendingIndices % 3;
        m_device->DrawIndexed(handle, m_vertices.get(), m_pendingVertices, m_indices.get(), indexCount);
        ++m_drawCalls;
        m_triangles += indexCount / 3;
    }
    m_pendingVertices = m_pendingIndices = 0;
}

// Copies the mesh into the batch, so the caller may change or free its geometry right afterwards,
// as DrawLine does by reusing one quad.
void CRender::AddMesh(CTexture* texture, const CMesh& mesh) {
    if (!m_ready) return;
    const int vc = mesh.vertexCount, ic = mesh.indexCount;
    if (vc <= 0 || ic <= 0 || !mesh.vertices || !mesh.indices) return;
    if (vc >= kMaxVertices || ic >= kMaxIndices) {
        // Such a mesh could never fit the buffers; refused (reported once per size) rather than flushing forever.
        if (m_lastRefused != vc * 7 + ic) {
            m_lastRefused = vc * 7 + ic;
            GetLog().WriteError("render: a mesh of " + std::to_string(vc) + " vertices and " + std::to_string(ic) +
                                " indices does not fit the batch buffers; not drawn");
        }
        return;
    }
    // Room is made before the write offsets are taken, since a flush moves both back to zero.
    if (m_pendingVertices + vc >= kMaxVertices || m_pendingIndices + ic >= kMaxIndices) Flush(true);
    if (texture != m_currentTexture) {
        // Must come before the handle is replaced, because Flush draws with m_currentHandle.
        if (m_pendingIndices > 0) Flush(true);
        m_currentTexture = texture;
        // Taken now, so a batch never reads a texture that is freed before it is drawn.
        m_currentHandle = texture ? texture->Upload(m_device) : 0;
    }
    SVertex* out = m_vertices.get() + m_pendingVertices;
    uint16_t* dst = m_indices.get() + m_pendingIndices;
    const SVertex* in = mesh.vertices.get();
    const uint16_t* src = mesh.indices.get();
    // Mesh indices count from the mesh's own first vertex. With 8 vertices already waiting, a
    // quad's 0, 1, 2, 3, 2, 1 becomes 8, 9, 10, 11, 10, 9.
    const uint16_t base = uint16_t(m_pendingVertices);
    if (vc == 4 && ic == 6) {
        // Quads are nearly everything drawn; fixed sizes let the copy stay in registers.
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = in[3];
        if (mesh.quadIndicesSet) {
            // The quad's own pattern, known without reading it.
            dst[0] = base;
            dst[1] = uint16_t(base + 1);
            dst[2] = uint16_t(base + 2);
            dst[3] = uint16_t(base + 3);
            dst[4] = uint16_t(base + 2);
            dst[5] = uint16_t(base + 1);
        } else {
            for (int i = 0; i < 6; ++i) dst[i] = uint16_t(src[i] + base);
        }
    } else {
        std::memcpy(out, in, size_t(vc) * sizeof(SVertex));
        for (int i = 0; i < ic; ++i) dst[i] = uint16_t(src[i] + base);
    }
    m_pendingVertices += vc;
    m_pendingIndices += ic;
    SMaskGeometry& mask = m_maskBeingWritten;
    // Kept within what one mesh can carry back; a mask is a handful of quads in practice.
    if (m_writingMask && mask.vertices.size() + size_t(vc) < size_t(kMaxVertices) &&
        mask.indices.size() + size_t(ic) < size_t(kMaxIndices)) {
        // The recorded copy is numbered from the start of the mask, not of the batch, because it
        // is replayed later as a mesh of its own.
        const uint16_t first = uint16_t(mask.vertices.size());
        mask.vertices.insert(mask.vertices.end(), in, in + vc);
        for (int i = 0; i < ic; ++i) mask.indices.push_back(uint16_t(src[i] + first));
    }
}

// The counters are copied once the last batch is out, so the last-frame figures stay steady while
// the next frame is counted.
void CRender::EndFrame() {
    if (!m_ready) return;
    Flush(false);
    m_lastFrameDrawCalls = m_drawCalls;
    m_lastFrameTriangles = m_triangles;
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    m_device->EndScene();
    m_device->Present();
}

void CRender::SetRenderMode(int mode) {
    if (mode == m_renderMode) return;
    Flush(true);
    ApplyRenderMode(mode);
}

// Does not flush, which is why Flush can call it; other callers must draw the waiting batch first.
// A negative mode is only recorded.
void CRender::ApplyRenderMode(int mode) {
    m_renderMode = mode;
    if (mode < 0 || !m_ready) return;
    // One shader serves every mode: vertex colour times texture, the cached blending, sampler clamped and linear.
    m_device->SetTransform(m_transform);
    ApplyBlend();
}

// Normal mixes by source alpha and additive adds the source scaled by its alpha. The other two
// ignore alpha: for a source of 0.5 over 0.2, inverse gives 0.5 * 0.8 + 0.2 = 0.6 and multiply
// gives 0.5 * 0.2 + 0.2 = 0.3.
void CRender::ApplyBlend() {
    if (!m_device) return;
    switch (m_blendMode) {
        case kBlendAdditive: m_device->SetBlend(BlendFactor::SrcAlpha, BlendFactor::One); break;
        case kBlendInverse: m_device->SetBlend(BlendFactor::InvDestColor, BlendFactor::One); break;
        case kBlendMultiply: m_device->SetBlend(BlendFactor::DestColor, BlendFactor::One); break;
        default: m_device->SetBlend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha); break;
    }
}

void CRender::SetBlendMode(int mode) {
    if (mode == m_blendMode) return;
    // Relies on additive being the lowest mode number and normal the highest. The check precedes
    // the flush, so a bad value neither splits the batch nor changes the mode.
    if (mode < kBlendAdditive || mode > kBlendNormal) {
        GetLog().WriteError("render: unknown blend mode " + std::to_string(mode) + " ignored");
        return;
    }
    Flush(true);
    m_blendMode = mode;
    // Without a ready device the mode is just remembered; CreateDevice applies it later.
    if (m_ready) ApplyBlend();
}

void CRender::SetTextureWrap(bool wrap) {
    if (wrap == m_wrap) return;
    Flush(true);
    m_wrap = wrap;
    if (m_device) m_device->SetTextureWrap(wrap);
}

// Draws the line as an untextured quad reaching width to either side, so the full thickness is
// twice width: (0,0) to (10,0) with width 2 covers y from -2 to 2. Normal blending stays set
// afterwards, and a zero-length line has no area.
void CRender::DrawLine(float width, float x1, float y1, float x2, float y2, Color color) {
    if (!m_ready) return;
    SetRenderMode(0);
    SetBlendMode(kBlendNormal);
    const float d = x2 - x1, e = y2 - y1;
    Vector n;
    // Each branch gives a vector along (e, -d), perpendicular to the line and on the same side of
    // its direction, so the corner order stays consistent. The e == 0 case avoids a division by
    // zero. For d = 3, e = 4 the result is (1, -0.75), normalized to (0.8, -0.6).
    if (d == 0.0f)
        n = Vector(e > 0.0f ? 1.0f : -1.0f, 0.0f);
    else if (e == 0.0f)
        n = Vector(0.0f, d > 0.0f ? -1.0f : 1.0f);
    else if (e < 0.0f)
        n = Vector(-1.0f, d / e);
    else
        n = Vector(1.0f, -d / e);
    n.Normalize();
    n = n * width;
    const float px[4] = {x1 - n.x, x1 + n.x, x2 - n.x, x2 + n.x};
    const float py[4] = {y1 - n.y, y1 + n.y, y2 - n.y, y2 + n.y};
    const float pu[4] = {0, 1, 0, 1}, pv[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        SVertex& v = m_quad.vertices[i];
        v.x = px[i];
        v.y = py[i];
        v.z = 0.0f;
        v.color = color.packed;
        v.u = pu[i];
        v.v = pv[i];
    }
    AddMesh(nullptr, m_quad);
}

// Starts a mask: what is drawn until ApplyStencilMask shapes it, what follows is clipped by it,
// and EndStencilMask closes it. The flush keeps earlier geometry out of the mask.
void CRender::BeginStencilMask() {
    if (!m_ready) return;
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    m_device->SetStencil(platform::StencilMode::WriteMask);
    m_maskBeingWritten.vertices.clear();
    m_maskBeingWritten.indices.clear();
    m_writingMask = true;
}

void CRender::ApplyStencilMask() {
    if (!m_ready) return;
    // The mask's geometry may still be waiting and has to reach the device while it is in write
    // mode.
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    m_device->SetStencil(platform::StencilMode::TestMask);
    if (m_writingMask) m_masks.push_back(std::move(m_maskBeingWritten));
    m_maskBeingWritten = SMaskGeometry();
    m_writingMask = false;
}

// With mask B inside mask A, the first call removes B and writes A again; the second finds the
// stack empty and turns the stencil off.
void CRender::EndStencilMask() {
    if (!m_ready) return;
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    // A mask begun and never applied left the applied ones on the stack as they were.
    if (!m_writingMask && !m_masks.empty()) m_masks.pop_back();
    // Cleared before the outer mask is replayed, otherwise AddMesh would record that replay as a
    // new mask.
    m_writingMask = false;
    if (!m_masks.empty()) {
        // The inner mask cleared the stencil: the outer mask is written again and stays in force.
        const SMaskGeometry outer = m_masks.back();
        m_device->SetStencil(platform::StencilMode::WriteMask);
        WriteMask(outer);
        m_device->SetStencil(platform::StencilMode::TestMask);
        return;
    }
    m_device->SetStencil(platform::StencilMode::Off);
    m_device->SetAlphaTest(false);
}

void CRender::WriteMask(const SMaskGeometry& mask) {
    if (!mask.vertices.empty() && !mask.indices.empty()) {
        CMesh mesh;
        mesh.Create(int(mask.vertices.size()), int(mask.indices.size()));
        std::copy(mask.vertices.begin(), mask.vertices.end(), mesh.vertices.get());
        std::copy(mask.indices.begin(), mask.indices.end(), mesh.indices.get());
        AddMesh(nullptr, mesh);
    }
    // The mask has to be drawn before the caller switches the stencil back to testing.
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
}

platform::ProgramHandle CRender::CreateEffect(const char* vertexSource, const char* fragmentSource) {
    if (!m_ready) return 0;
    std::string error;
    const platform::ProgramHandle program = m_device->CreateProgram(vertexSource, fragmentSource, error);
    // The device's message is logged whenever there is one, even if a program was returned. A
    // result of 0 means no effect, and BeginShaderPass accepts it.
    if (!error.empty()) GetLog().WriteError(error);
    return program;
}

// An effect of 0 opens no pass: drawing goes on as before and the matching EndShaderPass does
// nothing.
void CRender::BeginShaderPass(platform::ProgramHandle effect) {
    if (!m_ready) return;
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    if (effect) {
        m_device->UseProgram(effect);
        m_inPass = true;
    }
}

// Returns to program 0, not to an earlier effect, so passes do not nest; a second call in a row
// has no effect.
void CRender::EndShaderPass() {
    if (!m_ready || !m_inPass) return;
    Flush(true);
    m_currentTexture = nullptr;
    m_currentHandle = 0;
    m_device->UseProgram(0);
    m_inPass = false;
}

// Callers must have checked m_ready and filled m_videoScratch with width * height * 4 bytes. The
// texture object is created on first use, and ReleaseVideoTexture deletes it.
void CRender::UploadVideo(int width, int height, CTexture*& holder) {
    if (!holder) holder = new CTexture();
    // The batch holds the device texture it was given; draw it before that texture changes.
    if (holder == m_currentTexture && m_pendingIndices > 0) Flush(true);
    if (holder->GetHandle() == 0 || holder->GetWidth() != width || holder->GetHeight() != height) {
        // A frame of another size gets a texture of its own size; copying into the old one would overrun it.
        const platform::TextureHandle handle = m_device->CreateTexture(width, height, m_videoScratch.data());
        holder->SetDeviceTexture(m_device, handle, width, height);
    } else {
        m_device->UpdateTexture(holder->GetHandle(), width, height, m_videoScratch.data());
    }
}

void CRender::UpdateTextureRGB(const uint8_t* pixels, int channels, int width, int height, CTexture*& holder) {
    if (!m_ready || !pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return;
    const size_t count = size_t(width) * size_t(height);
    m_videoScratch.resize(count * 4);
    uint8_t* out = m_videoScratch.data();
    for (size_t i = 0; i < count; ++i, pixels += channels, out += 4) {
        // Swaps red and blue for the device's BGRA order: RGB 255, 128, 0 is stored as 0, 128,
        // 255, with alpha 255 when the source has none.
        out[0] = pixels[2];
        out[1] = pixels[1];
        out[2] = pixels[0];
        out[3] = channels == 4 ? pixels[3] : 255;
    }
    UploadVideo(width, height, holder);
}

// Each frame carries colour in its left half and alpha in its right half, so the texture is half
// as wide. At width 640, pixel 10 takes its alpha from the first channel of column 330. An odd
// last column is ignored, and a width below 2 is refused because half would be 0.
void CRender::UpdateTextureSplitAlpha(const uint8_t* pixels, int channels, int width, int height, CTexture*& holder) {
    if (!m_ready || !pixels || width < 2 || height <= 0 || (channels != 3 && channels != 4)) return;
    const int half = width / 2;
    const size_t rowBytes = size_t(width) * size_t(channels);
    m_videoScratch.resize(size_t(half) * size_t(height) * 4);
    uint8_t* out = m_videoScratch.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * rowBytes;
        for (int x = 0; x < half; ++x, out += 4) {
            const uint8_t* c = row + size_t(x) * size_t(channels);
            const uint8_t* a = row + size_t(x + half) * size_t(channels);
            out[0] = c[2];
            out[1] = c[1];
            out[2] = c[0];
            out[3] = a[0];
        }
    }
    UploadVideo(half, height, holder);
}

// Draws the waiting batch before the texture it uses is deleted, and forgets the pointer so that a
// later texture at the same address is not taken for it. The holder ends up null, ready for a new
// upload.
void CRender::ReleaseVideoTexture(CTexture*& holder) {
    if (holder == m_currentTexture) {
        Flush(true);
        m_currentTexture = nullptr;
        m_currentHandle = 0;
    }
    delete holder;
    holder = nullptr;
}

std::vector<std::vector<uint8_t>> CRender::CreateAlphaMask(const CTexture* texture, int x1, int y1, int x2,
                                                           int y2) const {
    if (!texture) return {};
    return texture->CreateAlphaMask(x1, y1, x2, y2);
}

}  // namespace QVX
