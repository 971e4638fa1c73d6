/*
 * Feeds meshes to a renderer backed by a recording device and checks the draw calls that reach it.
 * Between BeginFrame and EndFrame, AddMesh gathers meshes into a batch, which goes out as one draw
 * call when the texture, a render state or the effect changes, the buffer fills, or the frame
 * ends. The fixture shares one device, renderer, filled quad and two textures; records are cleared
 * before a frame so that counts cover that frame alone. The last tests build their own renderer to
 * cover a missing or failing device and the order of the creation callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/Mesh.h"
#include "core/Render.h"
#include "core/Texture.h"
#include "platform/RecordingRenderDevice.h"

namespace {

using QVX::platform::BlendFactor;
using QVX::platform::CRecordingRenderDevice;
using QVX::platform::StencilMode;

// Two by two pixels of four bytes make the 16 bytes. The value fills the colour channels as well
// as alpha.
std::unique_ptr<QVX::CTexture> MakeTexture(uint8_t alpha = 255) {
    auto t = std::make_unique<QVX::CTexture>();
    t->SetPixels(2, 2, std::vector<uint8_t>(16, alpha));
    return t;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reads the member each time it is called, so a test can change the limit after
        // the renderer is created.
        render.SetDebugBatchLimitSource([this] { return limit; });
        ASSERT_TRUE(render.Create(device, viewport));
        // CreateQuad provides the four vertices and six indices that SetQuad then fills, so it
        // comes first.
        quad.CreateQuad();
        quad.SetQuad(QVX::SUVRect{}, QVX::Matrix3::Identity(), 32, 32, QVX::Color(0xFFFFFFFFu), QVX::Vector(), false,
                     0, 0);
    }
    // One frame of n quads; texture i % textures.size().
    void DrawFrame(int n, const std::vector<QVX::CTexture*>& textures) {
        // Clears the previous frame's draw calls and presents. The texture list must not be empty,
        // since its size is the divisor below.
        device->ResetRecords();
        render.BeginFrame();
        for (int i = 0; i < n; ++i) render.AddMesh(textures[size_t(i) % textures.size()], quad);
        render.EndFrame();
    }
    // One frame of a quad, the mesh, a quad, all of texture a.
    void DrawBetweenQuads(const QVX::CMesh& middle) {
        // The middle mesh shares its neighbours' texture, so only the mesh itself can affect the
        // batching.
        device->ResetRecords();
        render.BeginFrame();
        render.AddMesh(a.get(), quad);
        render.AddMesh(a.get(), middle);
        render.AddMesh(a.get(), quad);
        render.EndFrame();
    }
    std::shared_ptr<CRecordingRenderDevice> device = std::make_shared<CRecordingRenderDevice>();
    QVX::SRenderViewport viewport{1366, 768, 1, 1, 768};
    QVX::CRender render;
    QVX::CMesh quad;
    // -1 means no limit; 0 would hold back every batch while the debug flag is on.
    int limit = -1;
    // Declared after the renderer and the device, so the textures are destroyed before either of
    // them.
    std::unique_ptr<QVX::CTexture> a = MakeTexture(), b = MakeTexture();
};

TEST_F(RenderTest, AddressingChangeEndsTheBatchAndSurvivesDeviceRecreation) {
    device->ResetRecords();
    render.BeginFrame();
    render.AddMesh(a.get(), quad);
    render.SetTextureWrap(true);
    render.AddMesh(a.get(), quad);
    render.SetTextureWrap(true);  // no change: same batch
    render.AddMesh(a.get(), quad);
    render.EndFrame();
    // One quad went out before the change and two after it, hence 8 vertices in the second call.
    // Setting the same value again must not split those two.
    ASSERT_EQ(device->GetDrawCalls().size(), 2u);
    EXPECT_FALSE(device->GetDrawCalls()[0].wrap);
    EXPECT_TRUE(device->GetDrawCalls()[1].wrap);
    EXPECT_EQ(device->GetDrawCalls()[1].vertexCount, 8);
    // Creating the device again must hand it the current addressing mode, as the renderer still
    // believes wrapping is on.
    ASSERT_TRUE(render.CreateDevice(viewport));
    EXPECT_TRUE(device->GetTextureWrap());
}

TEST_F(RenderTest, TextureFreedWhileItsBatchWaitsIsNeverRead) {
    auto doomed = MakeTexture();
    device->ResetRecords();
    render.BeginFrame();
    render.AddMesh(doomed.get(), quad);
    // Taken now because the texture object is gone by the time the draw call is checked.
    const QVX::platform::TextureHandle handle = doomed->GetHandle();
    doomed.reset();  // e.g. a widget destroyed by a callback in the middle of the draw walk
    // The new texture ends the waiting batch, which must be drawn from what it stored itself and
    // not through the destroyed object.
    render.AddMesh(a.get(), quad);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 2u);
    EXPECT_EQ(device->GetDrawCalls()[0].texture, handle);
}

TEST_F(RenderTest, SameTextureIsOneDrawCallAlternatingIsOneEach) {
    DrawFrame(50, {a.get()});
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    // 50 quads of 4 vertices and 6 indices give 200 and 300.
    EXPECT_EQ(device->GetDrawCalls()[0].vertexCount, 200);
    EXPECT_EQ(device->GetDrawCalls()[0].indexCount, 300);
    // Entry 6 is the second quad's first index: its own 0 plus the 4 vertices before it.
    EXPECT_EQ(device->GetDrawCalls()[0].indices[6], 4);  // the second quad's indices are rebased
    DrawFrame(50, {a.get(), b.get()});
    ASSERT_EQ(device->GetDrawCalls().size(), 50u);
    EXPECT_NE(device->GetDrawCalls()[0].texture, device->GetDrawCalls()[1].texture);
    EXPECT_EQ(device->GetDrawCalls()[2].texture, device->GetDrawCalls()[0].texture);
    // Two frames were drawn, but DrawFrame clears the records first, so one present remains.
    EXPECT_EQ(device->GetPresents(), 1);
}

TEST_F(RenderTest, LastFrameCountsWhatReachedTheDevice) {
    DrawFrame(50, {a.get()});
    DrawFrame(3, {a.get(), b.get()});
    // Three alternating quads are three calls of two triangles each; the 50 quads of the frame
    // before must not be added in.
    EXPECT_EQ(render.GetLastFrameDrawCalls(), 3);
    EXPECT_EQ(render.GetLastFrameTriangles(), 6);
    // While the next frame is drawn, the finished one's counts stay.
    render.BeginFrame();
    render.AddMesh(a.get(), quad);
    // Sends a batch to the device in the middle of the frame. The reported counts must still be
    // those of the finished frame until EndFrame replaces them.
    render.Flush(true);
    EXPECT_EQ(render.GetLastFrameDrawCalls(), 3);
    render.EndFrame();
    EXPECT_EQ(render.GetLastFrameDrawCalls(), 1);
    EXPECT_EQ(render.GetLastFrameTriangles(), 2);
    // Batches the debug limit holds back are not counted.
    render.SetDebugFlag(true);
    limit = 1;
    // Four batches are formed, but the limit lets one through, so one call and two triangles are
    // reported.
    DrawFrame(4, {a.get(), b.get()});
    EXPECT_EQ(render.GetLastFrameDrawCalls(), 1);
    EXPECT_EQ(render.GetLastFrameTriangles(), 2);
}

TEST_F(RenderTest, DebugBatchLimitAppliesOnlyWithCheats) {
    const struct {
        bool cheats;
        int limit;
        size_t draws;
    } cases[] = {{true, -1, 5}, {true, 0, 0}, {true, 2, 2}, {false, 0, 5}, {false, 2, 5}};
    for (const auto& c : cases) {
        render.SetDebugFlag(c.cheats);
        limit = c.limit;
        DrawFrame(5, {a.get(), b.get()});
        EXPECT_EQ(device->GetDrawCalls().size(), c.draws) << "cheats " << c.cheats << " limit " << c.limit;
        // Counts batches formed, including those held back, so it stays at 5 whatever the limit.
        EXPECT_EQ(render.GetBatchesDrawn(), 5);
    }
}

TEST_F(RenderTest, FirstFlushAfterDeviceCreationIsDrawnOnce) {
    // The first flush applies the sprite state; that must not flush (and count) the batch a second time.
    render.SetDebugFlag(true);
    // With a limit of one, a batch counted twice would show up in the batch count, and could be
    // held back instead of drawn.
    limit = 1;
    ASSERT_TRUE(render.CreateDevice(viewport));
    DrawFrame(3, {a.get()});
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    EXPECT_EQ(device->GetDrawCalls()[0].vertexCount, 12);
    EXPECT_EQ(render.GetBatchesDrawn(), 1);
}

TEST_F(RenderTest, FullBufferFlushesAndKeepsEveryQuad) {
    // 60000 indices hold 9999 quads before the buffer counts as full.
    DrawFrame(20000, {a.get()});
    // 9999 quads use 59994 indices; one more would reach 60000 and count as full. The 20000 quads
    // therefore go out as 9999, 9999 and 2.
    const auto& draws = device->GetDrawCalls();
    ASSERT_EQ(draws.size(), 3u);
    int vertices = 0;
    for (const auto& d : draws) {
        EXPECT_LT(d.indexCount, QVX::CRender::kMaxIndices);
        // Every batch numbers its vertices from 0 again, which keeps the indices within 16 bits.
        EXPECT_EQ(d.indices[0], 0);
        vertices += d.vertexCount;
    }
    EXPECT_EQ(draws[0].indexCount, 9999 * 6);
    // 20000 quads of 4 vertices: none is lost or repeated at the two flushes.
    EXPECT_EQ(vertices, 80000);
}

TEST_F(RenderTest, QuadsKeepTheirOwnIndicesUnlessTheyAreTheQuadPattern) {
    // A four-vertex, six-index mesh with indices of its own (one triangle twice, the other side)
    // keeps them; a filled quad's pattern is written from where it lands in the batch.
    QVX::CMesh own;
    // The same vertex and index counts as a quad, so the sizes alone cannot tell the two apart.
    own.Create(4, 6);
    const uint16_t mine[6] = {3, 1, 0, 0, 2, 3};
    for (int i = 0; i < 6; ++i) own.indices[size_t(i)] = mine[i];
    DrawBetweenQuads(own);
    const auto& draws = device->GetDrawCalls();
    ASSERT_EQ(draws.size(), 1u);
    // The middle mesh lands at vertex 4, so its 3, 1, 0, 0, 2, 3 become 7, 5, 4, 4, 6, 7. The last
    // quad starts at vertex 8.
    EXPECT_EQ(draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 7, 5, 4, 4, 6, 7, 8, 9, 10, 11, 10, 9}));
}

TEST_F(RenderTest, MeshTooLargeForTheBuffersIsRefused) {
    QVX::CMesh big;
    big.Create(QVX::CRender::kMaxVertices, 6);
    DrawBetweenQuads(big);
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    // Only the two quads remain, and still in one call: refusing the mesh does not split the batch
    // around it.
    EXPECT_EQ(device->GetDrawCalls()[0].vertexCount, 8);
}

TEST_F(RenderTest, BlendModesBreakBatchesOnlyWhenTheyChange) {
    device->ResetRecords();
    render.BeginFrame();
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(QVX::CRender::kBlendNormal);
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(QVX::CRender::kBlendAdditive);
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(QVX::CRender::kBlendAdditive);
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(QVX::CRender::kBlendMultiply);
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(QVX::CRender::kBlendInverse);
    render.AddMesh(a.get(), quad);
    render.SetBlendMode(42);  // unknown: reported, ignored
    render.AddMesh(a.get(), quad);
    render.EndFrame();
    const auto& d = device->GetDrawCalls();
    // Normal is already in force at the start, so the seven quads fall into batches of 2, 2, 1 and
    // 2. The last pair stays together because the unknown mode changes nothing.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].vertexCount, 8);
    EXPECT_EQ(d[0].dest, BlendFactor::InvSrcAlpha);
    EXPECT_EQ(d[1].source, BlendFactor::SrcAlpha);
    EXPECT_EQ(d[1].dest, BlendFactor::One);
    EXPECT_EQ(d[1].vertexCount, 8);
    EXPECT_EQ(d[2].source, BlendFactor::DestColor);
    EXPECT_EQ(d[3].source, BlendFactor::InvDestColor);
    EXPECT_EQ(d[3].vertexCount, 8);
    EXPECT_EQ(render.GetBlendMode(), QVX::CRender::kBlendInverse);
}

TEST_F(RenderTest, StencilStepsFrameTheMaskedDrawing) {
    device->ResetRecords();
    render.BeginFrame();
    render.BeginStencilMask();
    render.AddMesh(a.get(), quad);
    render.ApplyStencilMask();
    render.AddMesh(a.get(), quad);
    render.EndStencilMask();
    render.AddMesh(a.get(), quad);
    render.EndFrame();
    const auto& d = device->GetDrawCalls();
    // The texture is the same throughout, so the stencil steps alone must end the batches.
    // Otherwise mask and masked drawing would share one stencil mode.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].stencil, StencilMode::WriteMask);
    EXPECT_EQ(d[1].stencil, StencilMode::TestMask);
    EXPECT_EQ(d[2].stencil, StencilMode::Off);
}

TEST_F(RenderTest, LineOfWidthTwoCoversTwoOnEachSide) {
    const struct {
        float x1, y1, x2, y2;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {0, 0, 100, 0, 0, 100, -2, 2},
        {5, 10, 5, -10, 3, 7, -10, 10},
    };
    for (const auto& c : cases) {
        device->ResetRecords();
        render.BeginFrame();
        render.DrawLine(2, c.x1, c.y1, c.x2, c.y2, QVX::Color(0xFF00FF00u));
        render.EndFrame();
        ASSERT_EQ(device->GetDrawCalls().size(), 1u);
        const auto& d = device->GetDrawCalls()[0];
        // Handle 0 stands for no texture; the line is drawn from its vertex colour alone.
        EXPECT_EQ(d.texture, 0u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : d.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            EXPECT_EQ(v.color, 0xFF00FF00u);
        }
        EXPECT_FLOAT_EQ(minX, c.minX);
        EXPECT_FLOAT_EQ(maxX, c.maxX);
        EXPECT_FLOAT_EQ(minY, c.minY);
        EXPECT_FLOAT_EQ(maxY, c.maxY);
    }
}

TEST_F(RenderTest, CanvasMapsToBackBufferPixels) {
    // 1366 x 768 at scale 1: canvas x 683 is the right edge, y 384 the bottom (clip -1).
    const float* m = device->GetTransform();
    // The canvas origin is in the middle, so half the width, 683, maps to 1. The y scale is
    // negative because canvas y grows downwards while clip y grows upwards.
    EXPECT_FLOAT_EQ(m[0] * 683.0f, 1.0f);
    EXPECT_FLOAT_EQ(m[5] * 384.0f, -1.0f);
    EXPECT_FLOAT_EQ(render.GetCanvasHeight(), 768.0f);
}

TEST_F(RenderTest, ShaderPassDrawsWithTheEffectThenReturnsToSprites) {
    const auto effect = render.CreateEffect("vs", "fs");
    ASSERT_NE(effect, 0u);
    device->ResetRecords();
    render.BeginFrame();
    render.AddMesh(a.get(), quad);
    render.BeginShaderPass(effect);
    render.AddMesh(a.get(), quad);
    render.EndShaderPass();
    render.AddMesh(a.get(), quad);
    render.EndFrame();
    const auto& d = device->GetDrawCalls();
    // Entering and leaving the pass each end the batch even though the texture stays the same.
    // Program 0 is the ordinary sprite drawing.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].program, 0u);
    EXPECT_EQ(d[1].program, effect);
    EXPECT_EQ(d[2].program, 0u);
}

TEST_F(RenderTest, VideoTextureConvertsChannelsAndFollowsTheFrameSize) {
    QVX::CTexture* holder = nullptr;
    const uint8_t rgb[] = {10, 20, 30, 40, 50, 60};
    render.UpdateTextureRGB(rgb, 3, 2, 1, holder);
    ASSERT_NE(holder, nullptr);
    const auto first = holder->GetHandle();
    // Handles count from 1, so the record of a texture sits at its handle minus one.
    const auto& tex = device->GetTextures()[first - 1];
    // Three-channel input has red and blue swapped and gets an alpha of 255: 10, 20, 30 becomes
    // 30, 20, 10, 255.
    EXPECT_EQ(tex.bgra, (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
    const uint8_t bigger[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The frame grows from 2 x 1 to 2 x 2, so a new texture replaces the old one, which must be
    // freed. With four channels the alpha comes from the input, here 4 for the first pixel.
    render.UpdateTextureRGB(bigger, 4, 2, 2, holder);
    EXPECT_NE(holder->GetHandle(), first);
    EXPECT_FALSE(device->GetTextures()[first - 1].alive);
    EXPECT_EQ(holder->GetSize(), QVX::Vector(2, 2));
    EXPECT_EQ(device->GetTextures()[holder->GetHandle() - 1].bgra[3], 4);
    // Split alpha: 4 x 1 frame, colour in the left half, alpha in the right half's first byte.
    const uint8_t split[] = {10, 20, 30, 40, 50, 60, 200, 0, 0, 99, 0, 0};
    render.UpdateTextureSplitAlpha(split, 3, 4, 1, holder);
    // The result is half as wide as the frame. The first pixel takes its colour from 10, 20, 30
    // and its alpha from the 200 two pixels to the right; the second takes 99.
    EXPECT_EQ(holder->GetSize(), QVX::Vector(2, 1));
    EXPECT_EQ(device->GetTextures()[holder->GetHandle() - 1].bgra,
              (std::vector<uint8_t>{30, 20, 10, 200, 60, 50, 40, 99}));
    render.ReleaseVideoTexture(holder);
    EXPECT_EQ(holder, nullptr);
}

TEST_F(RenderTest, TextureDecodedOnAnotherThreadIsUploadedAtFirstDraw) {
    std::unique_ptr<QVX::CTexture> loaded;
    std::thread loader([&] { loaded = MakeTexture(7); });
    // The thread must finish before the texture is touched here. It has pixels but no handle yet,
    // because the upload waits for the draw.
    loader.join();
    EXPECT_EQ(loaded->GetHandle(), 0u);
    const size_t before = device->GetTextures().size();
    DrawFrame(2, {loaded.get()});
    ASSERT_NE(loaded->GetHandle(), 0u);
    // Two quads use the texture, yet it is uploaded once.
    EXPECT_EQ(device->GetTextures().size(), before + 1);
    EXPECT_EQ(device->GetDrawCalls()[0].texture, loaded->GetHandle());
    EXPECT_EQ(device->GetTextures()[loaded->GetHandle() - 1].bgra[3], 7);
    EXPECT_TRUE(loaded->GetPendingPixels().empty());
    // One alpha byte for each of the 2 x 2 pixels stays in memory after the upload has emptied the
    // pending pixels.
    EXPECT_EQ(loaded->GetAlpha().size(), 4u);  // kept for alpha masks
    // Saved first, since the device's record is looked up by handle after the object is destroyed.
    const auto handle = loaded->GetHandle();
    loaded.reset();
    EXPECT_FALSE(device->GetTextures()[handle - 1].alive);
}

TEST(RenderWithoutDevice, DrawingDoesNothing) {
    QVX::CRender render;
    QVX::CMesh quad;
    quad.CreateQuad();
    render.BeginFrame();
    // A null texture is accepted here, and without a device nothing is queued for later either.
    render.AddMesh(nullptr, quad);
    render.DrawLine(1, 0, 0, 1, 1, QVX::Color());
    render.BeginStencilMask();
    render.EndFrame();
    QVX::CTexture* holder = nullptr;
    const uint8_t px[4] = {};
    render.UpdateTextureRGB(px, 4, 1, 1, holder);
    // With no device no texture object is made, so the caller's pointer stays null.
    EXPECT_EQ(holder, nullptr);
    EXPECT_FALSE(render.HasDevice());
}

TEST(RenderWithoutDevice, FailedCreationRaisesOnlyTheFirstCallback) {
    auto device = std::make_shared<CRecordingRenderDevice>();
    device->SetFailCreate(true);
    QVX::CRender render;
    std::vector<int> calls;
    render.SetRenderChangeCallback([&](int t) { calls.push_back(t); });
    EXPECT_FALSE(render.Create(device, QVX::SRenderViewport{}));
    // Callback 0 comes before the attempt and 1 after success, so a failed creation raises only 0.
    EXPECT_EQ(calls, std::vector<int>{0});
    QVX::CMesh quad;
    quad.CreateQuad();
    // Drawing after a failed creation must behave as if no device had been given.
    render.BeginFrame();
    render.AddMesh(nullptr, quad);
    render.EndFrame();
    EXPECT_TRUE(device->GetDrawCalls().empty());
    EXPECT_FALSE(QVX::CRender().Create(nullptr, QVX::SRenderViewport{}));
}

TEST(RenderCreation, CallbacksFrameCreationAndCheatsAreReadAfter) {
    auto device = std::make_shared<CRecordingRenderDevice>();
    QVX::CRender render;
    std::vector<int> calls;
    bool cheats = false;
    render.SetRenderChangeCallback([&](int t) {
        calls.push_back(t);
        // Set in the second callback, so the flag can be true at the end only if Create reads the
        // cheats source after both callbacks.
        if (t == 1) cheats = true;  // a value set by the callback is seen by the read that follows
    });
    render.SetCheatsSource([&] { return cheats; });
    ASSERT_TRUE(render.Create(device, QVX::SRenderViewport{}));
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_TRUE(render.GetDebugFlag());
}

}  // namespace
