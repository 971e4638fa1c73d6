#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/AtlasImage.h"
#include "core/Matrix3.h"
#include "core/Mesh.h"
#include "core/UVRect.h"
#include "core/Vector.h"
#include "platform/RenderDevice.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CResourceManager;
class CTextureResource;
}  // namespace QVX

namespace QVX::stratum::ui {

// One textured quad: a whole image file or one image of an atlas, tinted by the displayed colour.
// It can show a part of its image (crop), stretch as a nine-patch that keeps its corners (scale9),
// displace its corners (mesh warp), hit-test against the image's alpha, skip drawing off screen and
// draw through an effect. Textures come from the resource cache of SEngineServices.
class CImageWidget : public CBaseWidget {
public:
    // The tags of the nine parts of a scale9 image, row by row from the upper left.
    static constexpr int32_t kScale9FirstTag = -20000;
    static constexpr int32_t kScale9ContainerLayer = -10000;

    struct SMaskSize {
        int32_t width = 0, height = 0, depth = 0;
    };
    // Column-major: [x][y], 1 where the image is opaque.
    using AlphaMask = std::vector<std::vector<uint8_t>>;

    static CImageWidget* Create();
    static CImageWidget* CreateWithTexture(const std::string& path);

protected:
    // Gives the texture back to the cache.
    ~CImageWidget() override;

public:
    void Init() override;
    // An atlas image: its base size (the widget size when scale9) times the crop; else the size.
    Vector GetDrawSize() const override;
    // With the alpha mask on, the point must also land on an opaque pixel of the mask.
    bool HitTest(const Vector& point) override;
    void OnPositionChanged() override { m_drawDirty = true; }
    void OnRotationChanged() override { m_drawDirty = true; }
    void OnScaleChanged() override { m_drawDirty = true; }
    void OnColorChanged() override { m_drawDirty = true; }
    void OnSizeChanged() override;
    void OnHotSpotChanged() override;
    // "texture" and "mesh_warp".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // On: builds the nine parts and attaches their container (made at the first ask); off: hides them.
    void SetScale9(bool scale9) override;
    ReturnCodes Draw(CRenderState& state) override;

    SMaskSize GetMaskSize() const { return m_mask ? m_mask->size : SMaskSize{}; }
    platform::ProgramHandle GetEffect() const { return m_effect; }
    void SetEffect(platform::ProgramHandle effect) { m_effect = effect; }
    bool IsDirty() const { return m_drawDirty; }
    void SetDirty(bool dirty) { m_drawDirty = dirty; }
    bool IsCullOffscreen() const { return m_cullOffscreen; }
    void SetCullOffscreen(bool cull) { m_cullOffscreen = cull; }

    // Gives the old texture back, then shows the path's atlas image or image file ("%LOCALE%"
    // once replaced by the language); a file the cache cannot give shows the placeholder.
    void SetTexture(const std::string& path);
    // Holds the resource (one reference) and takes its size; null only gives the old one back.
    void SetTextureResource(CTextureResource* resource);
    // Shows a texture record the caller owns and keeps alive (a video's frames), outside the
    // cache; the size stays as it is.
    void SetUnmanagedTexture(CTextureResource* resource);
    // Shows the fractions of the width and height: from the left, and from the top or (fromEnd) the bottom.
    void SetCrop(float fx, float fy, bool fromEnd);
    // On builds the mask once (kept across texture changes) and tests against it if there is one.
    void SetUseAlphaMask(bool use);
    bool IsUseAlphaMask() const { return m_useAlphaMask; }
    // Builds the mask from the texture (an atlas image's region only); null without a texture.
    const AlphaMask* UpdateAlphaMask();
    // The quad drawn with the render state's top, without culling or effect.
    void DrawTexture(CRenderState& state);
    // The quad DrawTexture would draw, built for the render state's top but not drawn.
    void BuildQuad(CRenderState& state);
    // Cuts the texture into the nine parts for the current size.
    void BuildScale9();

    const std::string& GetTexturePath() const { return m_path; }
    CTextureResource* GetTextureResource() const { return m_texture; }
    const SAtlasImage* GetAtlasImage() const { return m_atlasImage; }
    bool IsFromAtlas() const { return m_fromAtlas; }
    const SUVRect& GetTextureRect() const { return m_textureRect; }
    // Shows that part of the texture (texture units), as a glyph of a font atlas does.
    void SetTextureRect(const SUVRect& rect) { m_textureRect = rect; m_drawDirty = true; }
    Vector GetQuadSize() const { return m_quadSize; }
    Vector GetDrawOffset() const { return m_drawOffset; }
    Vector GetCrop() const { return Vector(m_cropX, m_cropY, 0.0f); }
    // Null until a scale9 look is asked for.
    CBaseWidget* GetScale9Container() const { return m_scale9Container; }
    bool IsWrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    void SetPixelTextureCoords(bool pixel) { m_pixelTextureCoords = pixel; m_drawDirty = true; }
    void SetHiddenQuad(bool hidden) { m_hiddenQuad = hidden; }
    // A frozen mesh is drawn as it is, never rebuilt.
    void SetMeshFrozen(bool frozen) { m_meshFrozen = frozen; }
    CMesh& GetMesh() { return m_mesh; }

private:
    // Holds one counted reference to the resource.
    void HoldTexture(CTextureResource* resource);
    void ReleaseTexture();
    // The pixel size of the held texture (its decoded image, else the resource's size).
    Vector GetTexturePixelSize() const;
    // The world matrix from the transform and the parent's matrix in one pass; false when
    // neither changed since the last build.
    bool RebuildQuad(const Matrix3& top, bool force);
    void FillMesh();
    // The container of the nine parts, made the first time a scale9 look is asked for.
    void EnsureScale9Container();

    // Only images that hit-test against their alpha carry one.
    struct SAlphaMaskData {
        AlphaMask mask;
        SMaskSize size;
        bool built = false;
    };

    // What drawing reads every frame first, together; the rest after.
    bool m_matricesValid = false;
    bool m_meshFrozen = false;
    bool m_hiddenQuad = false;
    bool m_wrap = false;
    bool m_cullOffscreen = false;
    bool m_pixelTextureCoords = false;
    platform::ProgramHandle m_effect = 0;
    CTextureResource* m_texture = nullptr;
    SUVRect m_textureRect;
    Vector m_quadSize;
    Vector m_drawOffset;
    Matrix3 m_parentMatrix;
    Matrix3 m_worldMatrix;
    CMesh m_mesh;

    bool m_useAlphaMask = false;
    bool m_fromAtlas = false;
    bool m_buildingScale9 = false;
    // Once made and then ended by someone else, the container is not made again.
    bool m_scale9ContainerMade = false;
    std::string m_path;
    // The cache the held reference belongs to; null when the reference is not counted.
    CResourceManager* m_textureCache = nullptr;
    const SAtlasImage* m_atlasImage = nullptr;
    CBaseWidget* m_scale9Container = nullptr;
    std::unique_ptr<SAlphaMaskData> m_mask;
    float m_cropX = 1.0f;
    float m_cropY = 1.0f;
    // Stands in when the cache gives no texture at all (no cache, or a kind it cannot load).
    std::unique_ptr<CTextureResource> m_placeholder;
};

}  // namespace QVX::stratum::ui
