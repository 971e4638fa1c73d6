/*
 * Checks the geometry that CMesh builds for textured quads: corner positions, UVs, colour, indices
 * and the dirty flag. Most tests fill a mesh through SetQuad or SetQuadFromTransform and read its
 * vertex and index arrays back directly. The last test sends DrawRect through a CRender on a
 * recording device instead and looks at the vertices that reached the draw call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Mesh.h"
#include "core/Render.h"
#include "core/SineTable.h"
#include "platform/RecordingRenderDevice.h"

namespace {

// Four different values, in the order left, top, right, bottom, so a swapped or mirrored edge
// shows up in the expected UVs.
const QVX::SUVRect kUV{0.1f, 0.2f, 0.3f, 0.4f};

TEST(Mesh, QuadCornersAndUVs) {
    QVX::CMesh m;
    m.SetQuad(kUV, QVX::Matrix3::Identity(), 100, 50, QVX::Color(0x80FF0000u), QVX::Vector(), false, 10, 20);
    // Size 100 x 50 at offset (10, 20). The corners run top left, top right, bottom left, bottom
    // right, which the other tests rely on when they pick a vertex by number.
    const float x[4] = {10, 110, 10, 110}, y[4] = {20, 20, 70, 70};
    const float u[4] = {0.1f, 0.3f, 0.1f, 0.3f}, v[4] = {0.2f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m.vertices[i].x, x[i]) << i;
        EXPECT_FLOAT_EQ(m.vertices[i].y, y[i]) << i;
        EXPECT_FLOAT_EQ(m.vertices[i].u, u[i]) << i;
        EXPECT_FLOAT_EQ(m.vertices[i].v, v[i]) << i;
        EXPECT_EQ(m.vertices[i].color, 0x80FF0000u);
    }
    // The two triangles share the edge between vertices 1 and 2, and both wind the same way.
    const uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.indices[i], idx[i]);
    EXPECT_TRUE(m.dirty);
}

TEST(Mesh, RecreatedAtAnySizeStartsFromFreshVertices) {
    // A quad's arrays live inside the mesh and larger ones outside: going from one to the other
    // and back leaves nothing of the earlier contents.
    QVX::CMesh m;
    // The order matters: each round leaves 7, 0 and 9 behind, and the next one must find none of
    // them. The list crosses between small and large sizes both ways, and 0 must leave no vertex
    // array at all.
    for (int count : {4, 100, 4, 3, 400, 0, 4}) {
        SCOPED_TRACE(count);
        m.Create(count, count * 3 / 2);
        EXPECT_EQ(m.vertexCount, count);
        EXPECT_EQ(bool(m.vertices), count > 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(m.vertices[size_t(i)].x, 0.0f);
            EXPECT_EQ(m.vertices[size_t(i)].color, 0xFFFFFFFFu);
            m.vertices[size_t(i)].x = 7.0f;
            m.vertices[size_t(i)].color = 0;
        }
        for (int i = 0; i < count * 3 / 2; ++i) {
            EXPECT_EQ(m.indices[size_t(i)], 0);
            m.indices[size_t(i)] = 9;
        }
        EXPECT_FALSE(m.quadIndicesSet);
    }
}

TEST(Mesh, NegativeSizeMirrorsOnTheNegativeSide) {
    QVX::CMesh m;
    m.SetQuad(kUV, QVX::Matrix3::Identity(), -100, 50, QVX::Color(), QVX::Vector(), false, 0, 0);
    // A width of -100 puts the quad between x = -100 and 0, and vertex 0 stays the leftmost
    // corner. That keeps the winding, so the mirroring has to come from the swapped u.
    EXPECT_FLOAT_EQ(m.vertices[0].x, -100.0f);
    EXPECT_FLOAT_EQ(m.vertices[1].x, 0.0f);
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.3f);  // u swapped: the picture is mirrored
    EXPECT_FLOAT_EQ(m.vertices[1].u, 0.1f);
    m.SetQuad(kUV, QVX::Matrix3::Identity(), 10, -20, QVX::Color(), QVX::Vector(), false, 0, 0);
    EXPECT_FLOAT_EQ(m.vertices[0].y, -20.0f);
    EXPECT_FLOAT_EQ(m.vertices[2].y, 0.0f);
    EXPECT_FLOAT_EQ(m.vertices[0].v, 0.4f);
}

// Signed area of the first triangle: a mirroring matrix must not flip it.
float Winding(const QVX::CMesh& m) {
    const auto &a = m.vertices[m.indices[0]], &b = m.vertices[m.indices[1]], &c = m.vertices[m.indices[2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(Mesh, MirroringMatrixKeepsWindingAndShowsThePictureMirrored) {
    QVX::CMesh plain;
    plain.SetQuad(kUV, QVX::Matrix3::Identity(), 10, 10, QVX::Color(), QVX::Vector(), false, 0, 0);
    const struct {
        float sx, sy;
    } cases[] = {{-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& c : cases) {
        QVX::Matrix3 mirror;
        mirror.m[0] = c.sx;
        mirror.m[3] = c.sy;
        QVX::CMesh m;
        m.SetQuad(kUV, mirror, 10, 10, QVX::Color(), QVX::Vector(), false, 0, 0);
        // Only the signs matter: the product is positive exactly when both triangles turn the same
        // way.
        EXPECT_GT(Winding(m) * Winding(plain), 0.0f) << c.sx << " " << c.sy;
        // The corner that lands at (-10 or 10, ...) still carries the picture's far-side UV.
        for (int i = 0; i < 4; ++i) {
            const auto& v = m.vertices[i];
            // The factors are 1 or -1, so multiplying again undoes the mirroring. With sx = -1, a
            // vertex at x = -10 goes back to 10, the picture's right edge, and must carry u = 0.3.
            const float srcX = v.x * c.sx, srcY = v.y * c.sy;
            EXPECT_FLOAT_EQ(v.u, srcX == 0 ? 0.1f : 0.3f);
            EXPECT_FLOAT_EQ(v.v, srcY == 0 ? 0.2f : 0.4f);
        }
    }
}

TEST(Mesh, FromTransformRotatesWithTheSharedTable) {
    QVX::STransform t;
    t.angle = 0.7f;
    t.position = QVX::Vector(50, 60);
    t.scale = QVX::Vector(2, 2, 1);
    QVX::CMesh m;
    m.SetQuadFromTransform(kUV, t, 10, 0, QVX::Color(), 0, 0);
    float s, c;
    // The expected values come from the same FastSinCos, because a table may differ from std::sin
    // by more than EXPECT_FLOAT_EQ accepts.
    QVX::FastSinCos(0.7f, s, c);
    // Width 10 times scale 2 gives an edge of 20; its end (20, 0) is rotated and then moved to
    // (50, 60).
    EXPECT_FLOAT_EQ(m.vertices[1].x, 50 + 20 * c);
    EXPECT_FLOAT_EQ(m.vertices[1].y, 60 + 20 * s);
}

TEST(Mesh, PixelUVTakesTheSizeOverTheTexture) {
    QVX::CMesh m;
    m.SetQuad(QVX::SUVRect{}, QVX::Matrix3::Identity(), 30, 10, QVX::Color(), QVX::Vector(120, 40), true, 0, 0);
    // 30 / 120 and 10 / 40 both give 0.25.
    EXPECT_FLOAT_EQ(m.vertices[3].u, 0.25f);
    EXPECT_FLOAT_EQ(m.vertices[3].v, 0.25f);
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.0f);
}

TEST(Mesh, DrawRectIsCentredAndScaled) {
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>();
    QVX::CRender render;
    ASSERT_TRUE(render.Create(device, QVX::SRenderViewport{}));
    QVX::STransform t;
    t.position = QVX::Vector(10, 20);
    t.scale = QVX::Vector(2, 1, 1);
    QVX::CMesh m;
    render.BeginFrame();
    m.DrawRect(render, nullptr, t, QVX::Vector(100, 40));
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    const auto& v = device->GetDrawCalls()[0].vertices;
    // The 100 x 40 rectangle becomes 200 x 40 after scaling. Centred on (10, 20), it spans x from
    // -90 to 110 and y from 0 to 40.
    EXPECT_FLOAT_EQ(v[0].x, -90.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[3].x, 110.0f);
    EXPECT_FLOAT_EQ(v[3].y, 40.0f);
}

}  // namespace
