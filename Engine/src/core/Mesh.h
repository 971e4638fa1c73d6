#pragma once
#include <cstdint>
#include <memory>

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/MeshArray.h"
#include "core/Transform.h"
#include "core/UVRect.h"
#include "core/Vector.h"
#include "core/Vertex.h"

namespace QVX {

class CRender;
class CTexture;

// Vertices and local indices (0 = the mesh's first vertex) that widgets hand to the renderer.
class CMesh {
public:
    CMesh() = default;
    ~CMesh() = default;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Both vertex arrays at the origin in opaque white, indices zeroed.
    void Create(int vertexCount, int indexCount);
    // 4 vertices, indices 0, 1, 2, 3, 2, 1, opaque black.
    void CreateQuad();

    // Fills the quad at (x, y) of the given size through the matrix. A negative size mirrors the
    // picture on that axis and places the quad on the negative side. With pixelUV the UV
    // rectangle's right and bottom become width / texture width and height / texture height.
    void SetQuad(const SUVRect& uv, const Matrix3& matrix, float width, float height, Color color,
                 const Vector& textureSize, bool pixelUV, float x, float y);
    void SetQuadFromTransform(const SUVRect& uv, const STransform& transform, float width, float height, Color color,
                              float x, float y);
    // A rectangle of the size centred on the transform's world position, scaled by the world scale, added to the batch.
    void DrawRect(CRender& render, CTexture* texture, const STransform& transform, const Vector& size);

    // What filling and drawing a quad read, together; a quad's indices are known without reading them.
    CMeshArray<SVertex, 4> vertices;
    int vertexCount = 0;
    int indexCount = 0;
    bool dirty = false;
    bool quadIndicesSet = false;
    Vector cornerOffsets[4];
    int vertexBytes = 0;
    int triangleCount = 0;
    int quadCount = 0;
    int indexBytes = 0;
    CMeshArray<uint16_t, 6> indices;

private:
    void FillQuad(float left, float top, float right, float bottom, const Matrix3& matrix, bool mirrorX, bool mirrorY,
                  float width, float height, uint32_t color, float x, float y);
};

}  // namespace QVX
