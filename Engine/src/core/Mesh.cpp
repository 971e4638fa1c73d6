#include "core/Mesh.h"

#include <algorithm>

#include "core/Render.h"
#include "core/SineTable.h"

namespace QVX {

void CMesh::Create(int vertexCount_, int indexCount_) {
    vertexCount = std::max(0, vertexCount_);
    indexCount = std::max(0, indexCount_);
    vertices.Allocate(size_t(vertexCount));
    indices.Allocate(size_t(indexCount));
    vertexBytes = vertexCount * int(sizeof(SVertex));
    triangleCount = indexCount / 3;
    quadCount = indexCount / 6;
    indexBytes = indexCount * 2;
    quadIndicesSet = false;
}

void CMesh::CreateQuad() {
    Create(4, 6);
    static const uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
    std::copy(kQuad, kQuad + 6, indices.get());
    quadIndicesSet = true;
    for (int i = 0; i < 4; ++i) vertices[i].color = 0xFF000000u;
}

void CMesh::SetQuad(const SUVRect& uv, const Matrix3& matrix, float width, float height, Color color,
                    const Vector& textureSize, bool pixelUV, float x, float y) {
    SUVRect r = uv;
    if (pixelUV) {
        r.right = textureSize.x != 0.0f ? std::abs(width) / textureSize.x : 0.0f;
        r.bottom = textureSize.y != 0.0f ? std::abs(height) / textureSize.y : 0.0f;
    }
    FillQuad(r.left, r.top, r.right, r.bottom, matrix, matrix.m[0] < 0.0f, matrix.m[3] < 0.0f, width, height,
             color.packed, x, y);
}

void CMesh::SetQuadFromTransform(const SUVRect& uv, const STransform& transform, float width, float height,
                                 Color color, float x, float y) {
    // Scale, then rotation, then position, without the anchor: Matrix3::SetFromTransform written out,
    // because this runs for every sprite of every frame.
    Matrix3 m;
    float sn = 0.0f, cs = 1.0f;
    if (transform.angle != 0.0f) FastSinCos(transform.angle, sn, cs);
    const float sx = transform.scale.x, sy = transform.scale.y;
    m.m[0] = sx * cs;
    m.m[1] = sx * sn;
    m.m[2] = -sy * sn;
    m.m[3] = sy * cs;
    m.m[4] = transform.position.x;
    m.m[5] = transform.position.y;
    FillQuad(uv.left, uv.top, uv.right, uv.bottom, m, transform.scale.x < 0.0f, transform.scale.y < 0.0f, width, height,
             color.packed, x, y);
}

// The UV rectangle comes as four floats: a rectangle passed by value is stored in pieces by the
// caller and read back whole here, which stalls on every quad.
void CMesh::FillQuad(float left, float top, float right, float bottom, const Matrix3& m, bool mirrorX, bool mirrorY,
                     float width, float height, uint32_t color, float x, float y) {
    if (vertexCount < 4 || indexCount < 6) Create(4, 6);
    if (!quadIndicesSet) {
        static const uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
        std::copy(kQuad, kQuad + 6, indices.get());
        quadIndicesSet = true;
    }
    dirty = true;
    if (width < 0.0f) {
        width = -width;
        std::swap(left, right);
        x -= width;
    }
    if (height < 0.0f) {
        height = -height;
        std::swap(top, bottom);
        y -= height;
    }
    const float cx[4] = {x, x + width, x, x + width};
    const float cy[4] = {y, y, y + height, y + height};
    // A mirroring matrix would flip the winding; the corners are written in a permuted order
    // (and the UVs of that axis swapped) so both triangles keep their orientation.
    int slot[4] = {0, 1, 2, 3};
    if (mirrorX && mirrorY) {
        slot[0] = 3; slot[1] = 2; slot[2] = 1; slot[3] = 0;
    } else if (mirrorX) {
        slot[0] = 1; slot[1] = 0; slot[2] = 3; slot[3] = 2;
    } else if (mirrorY) {
        slot[0] = 2; slot[1] = 3; slot[2] = 0; slot[3] = 1;
    }
    if (mirrorX) std::swap(left, right);
    if (mirrorY) std::swap(top, bottom);
    const float a = m.m[0], b = m.m[1], c = m.m[2], d = m.m[3], tx = m.m[4], ty = m.m[5];
    // Slot 0 (left, top), 1 (right, top), 2 (left, bottom), 3 (right, bottom).
    const float su[4] = {left, right, left, right};
    const float sv[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        // Built whole and stored at once, so the batch's copy right after reads it back without a stall.
        SVertex v;
        v.x = a * cx[i] + c * cy[i] + tx + cornerOffsets[i].x;
        v.y = b * cx[i] + d * cy[i] + ty + cornerOffsets[i].y;
        v.z = 0.0f;
        v.color = color;
        v.u = su[slot[i]];
        v.v = sv[slot[i]];
        vertices[slot[i]] = v;
    }
}

void CMesh::DrawRect(CRender& render, CTexture* texture, const STransform& transform, const Vector& size) {
    const STransform world = transform.GetWorldTransform();
    const float hw = size.x * 0.5f * world.scale.x;
    const float hh = size.y * 0.5f * world.scale.y;
    SetQuad(SUVRect{}, Matrix3::Identity(), hw * 2.0f, hh * 2.0f, Color(0xFFFFFFFFu), Vector(), false,
            world.position.x - hw, world.position.y - hh);
    render.AddMesh(texture, *this);
}

}  // namespace QVX
