/*
 * Draws one textured quad, or a nine-patch made of nine child images. SetTexture turns a path into
 * an atlas region, a texture of its own or a placeholder, and sets the widget size and quad size
 * from it. Changes of size, anchor or crop mark the mesh dirty; Draw rebuilds the world matrix and
 * the mesh when that mark is set or the parent matrix has changed. ReleaseTexture gives back a
 * held texture, so m_texture and m_textureCache must stay a pair. The alpha mask is separate and
 * serves hit tests.
 */
#include "ui/ImageWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/SineTable.h"
#include "core/StringUtils.h"
#include "core/Texture.h"
#include "core/TextureManager.h"
#include "core/TextureResource.h"

namespace QVX::stratum::ui {

namespace {

constexpr int kMaxWarpCorners = 4;

}  // namespace

CImageWidget* CImageWidget::Create() { return CreateWidget<CImageWidget>(); }

CImageWidget* CImageWidget::CreateWithTexture(const std::string& path) {
    CImageWidget* image = Create();
    image->SetTexture(path);
    return image;
}

CImageWidget::~CImageWidget() {
    ReleaseTexture();
    // Attached, the container went with the children; detached (scale9 off), it is ours to end.
    if (m_scale9Container) {
        // The callback captures this image, so it is taken off before the container's end could
        // run it.
        m_scale9Container->SetDestroyCallback(nullptr);
        if (!m_scale9Container->IsReleased()) m_scale9Container->Destroy();
    }
}

void CImageWidget::Init() {
    CBaseWidget::Init();
    m_mesh.CreateQuad();
    m_drawDirty = true;
}

void CImageWidget::EnsureScale9Container() {
    // Made at most once: the flag stays set after the container has been ended, so a later
    // SetScale9 does not bring it back.
    if (m_scale9Container || m_scale9ContainerMade) return;
    m_scale9ContainerMade = true;
    m_scale9Container = CBaseWidget::Create();
    m_scale9Container->SetLayer(kScale9ContainerLayer);
    // Someone may end the container (DestroyChildren); the image must not use it afterwards.
    m_scale9Container->SetDestroyCallback([this] { m_scale9Container = nullptr; });
}

// ---------------------------------------------------------------------------
// Texture

void CImageWidget::SetUnmanagedTexture(CTextureResource* resource) {
    // ReleaseTexture leaves m_textureCache null and nothing sets it here, so the image never gives
    // this texture back; whoever passes it must keep it alive while the image uses it. Size, path
    // and texture rectangle stay as they were.
    ReleaseTexture();
    m_texture = resource;
    m_drawDirty = true;
}

// Overwrites the old pointer without releasing it, so ReleaseTexture has to run first.
void CImageWidget::HoldTexture(CTextureResource* resource) {
    m_texture = resource;
    m_textureCache = nullptr;
    if (!resource || resource == m_placeholder.get()) return;
    // The cache counts holders by path; asking again for the same path is one more reference.
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache) SEngineServices::ReportMissing("resource cache", "texture '" + resource->GetPath() + "' not held");
    IResource* again = cache ? cache->GetResource(resource->GetPath()) : nullptr;
    // Only the same object counts as held. If the cache has another one under that path, the
    // reference just taken is returned and the texture is used without being held.
    if (again == resource) {
        m_textureCache = cache;
    } else if (again) {
        cache->ReleaseResource(again);
    }
}

void CImageWidget::ReleaseTexture() {
    // A non-null m_textureCache means that one reference is owed; clearing both members makes a
    // second call do nothing.
    if (m_texture && m_textureCache) m_textureCache->ReleaseResource(m_texture);
    m_texture = nullptr;
    m_textureCache = nullptr;
}

Vector CImageWidget::GetTexturePixelSize() const {
    if (!m_texture) return Vector();
    if (m_texture->texture && m_texture->texture->GetWidth() > 0)
        return Vector(float(m_texture->texture->GetWidth()), float(m_texture->texture->GetHeight()), 0.0f);
    return Vector(float(m_texture->width), float(m_texture->height), 0.0f);
}

void CImageWidget::SetTexture(const std::string& path) {
    m_path = path;
    ReleaseTexture();
    // Cleared before any sizing, because a size change can rebuild the nine-patch, which reads
    // these two.
    m_atlasImage = nullptr;
    m_fromAtlas = false;

    const SEngineServices& resources = SEngineServices::Get();
    // With the language "en", "ui/%LOCALE%/play.png" becomes "ui/en/play.png".
    std::string localized = path;
    if (resources.strings) localized = ReplaceAll(localized, "%LOCALE%", resources.strings->GetLanguage(), false);
    else if (path.find("%LOCALE%") != std::string::npos)
        SEngineServices::ReportMissing("string table", "the language of image '" + path + "' is not filled in");
    if (!resources.editions) SEngineServices::ReportMissing("edition map", "image paths are read as they are");
    if (!resources.textures) SEngineServices::ReportMissing("texture manager", "image '" + path + "' not looked up in the atlases");
    if (!resources.cache) SEngineServices::ReportMissing("resource cache", "image '" + path + "' not loaded");
    const std::string real = resources.GetRealPath(localized);
    const SAtlasImage* atlas = resources.textures ? resources.textures->GetAtlasImage(real) : nullptr;
    CResourceManager* cache = resources.cache;

    if (atlas) {
        m_drawOffset = atlas->offset;
        IResource* resource = cache ? cache->GetResource(resources.GetRealPath(atlas->texturePath)) : nullptr;
        if (auto* texture = dynamic_cast<CTextureResource*>(resource)) {
            m_texture = texture;
            m_textureCache = cache;
        } else if (resource) {
            cache->ReleaseResource(resource);
        }
        m_atlasImage = atlas;
        m_fromAtlas = true;
        m_textureRect = atlas->uv;
        SetSizeF(atlas->baseSize.x, atlas->baseSize.y, 0.0f);
        // Written after the widget size, since OnSizeChanged makes the quad as large as the
        // widget. An image of 100 by 80 trimmed to 60 by 50 at offset 20, 15 keeps a 100 by 80
        // widget but draws a 60 by 50 quad, moved by that offset.
        m_quadSize = Vector(atlas->size.x, atlas->size.y, 0.0f);
    } else {
        m_drawOffset = Vector();
        IResource* resource = cache ? cache->GetResource(localized) : nullptr;
        auto* texture = dynamic_cast<CTextureResource*>(resource);
        if (!texture && resource) cache->ReleaseResource(resource);
        if (texture) {
            m_texture = texture;
            m_textureCache = cache;
            const float w = float(texture->width), h = float(texture->height);
            SetSizeF(w, h, 0.0f);
            m_quadSize = m_size;
            const Vector pixels = GetTexturePixelSize();
            // A zero width or height takes the full rectangle too, which keeps it out of the
            // division below.
            if ((pixels.x == w && pixels.y == h) || w <= 0.0f || h <= 0.0f) {
                m_textureRect = SUVRect{};
            } else {
                m_textureRect = SUVRect{0.0f, 0.0f, pixels.x / w, pixels.y / h};
                SetSizeF(pixels.x, pixels.y, 0.0f);
            }
            BuildScale9();
        } else {
            if (!m_placeholder) m_placeholder = std::make_unique<CTextureResource>();
            if (resources.textures) m_placeholder->texture = resources.textures->GetDefaultTexture();
            m_placeholder->width = m_placeholder->height = CTextureResource::kPlaceholderSize;
            // The image owns the placeholder, so HoldTexture takes no cache reference for it. The
            // call also replaces m_path with the placeholder's, hence the requested path is put
            // back afterwards.
            SetTextureResource(m_placeholder.get());
            m_path = path;
        }
    }
    m_drawDirty = true;
}

void CImageWidget::SetTextureResource(CTextureResource* resource) {
    ReleaseTexture();
    if (!resource) return;
    HoldTexture(resource);
    m_path = resource->GetPath();
    m_atlasImage = nullptr;
    m_fromAtlas = false;
    m_drawOffset = Vector();
    SetSizeF(float(resource->width), float(resource->height), 0.0f);
    m_quadSize = m_size;
    m_drawDirty = true;
    BuildScale9();
}

// ---------------------------------------------------------------------------
// Size, hot spot, crop

Vector CImageWidget::GetDrawSize() const {
    // Outside an atlas, SetCrop has already shrunk m_size, so the crop is not applied again. An
    // atlas image starts from its uncropped base: 200 wide at a crop of 0.5 gives 100.
    if (!m_fromAtlas || !m_atlasImage) return m_size;
    const Vector base = m_scale9 ? m_size : m_atlasImage->baseSize;
    return Vector(base.x * m_cropX, base.y * m_cropY, 0.0f);
}

void CImageWidget::OnSizeChanged() {
    m_drawDirty = true;
    m_quadSize = m_size;
    BuildScale9();
}

void CImageWidget::OnHotSpotChanged() {
    if (m_fromAtlas && m_atlasImage) m_drawOffset = m_atlasImage->offset;
    // The anchor moved, so the quad's local matrix is stale.
    m_drawDirty = true;
}

void CImageWidget::SetCrop(float fx, float fy, bool fromEnd) {
    m_cropX = fx;
    m_cropY = fy;
    if (m_fromAtlas && m_atlasImage) {
        // Measured from the atlas region, not the current rectangle, so repeated crops do not add
        // up. With top 0.2, bottom 0.6 and fy 0.25, the strip runs from 0.2 to 0.3, or from 0.5 to
        // 0.6 with fromEnd, which affects the vertical cut only.
        const SUVRect& uv = m_atlasImage->uv;
        m_textureRect.left = uv.left;
        m_textureRect.right = uv.left + (uv.right - uv.left) * fx;
        if (fromEnd) {
            m_textureRect.top = uv.bottom - (uv.bottom - uv.top) * fy;
            m_textureRect.bottom = uv.bottom;
        } else {
            m_textureRect.top = uv.top;
            m_textureRect.bottom = uv.top + (uv.bottom - uv.top) * fy;
        }
        SetSizeF(m_atlasImage->baseSize.x * fx, m_atlasImage->baseSize.y * fy, 0.0f);
        m_quadSize = Vector(m_atlasImage->size.x * fx, m_atlasImage->size.y * fy, 0.0f);
    } else if (m_texture) {
        // For a texture 100 pixels wide and fx 0.5, the range 0 to 0.5 becomes 0.005 to 0.495
        // after the inset, while the widget becomes 50 wide.
        m_textureRect.left = 0.0f;
        m_textureRect.right = fx;
        m_textureRect.top = fromEnd ? 1.0f - fy : 0.0f;
        m_textureRect.bottom = fromEnd ? 1.0f : fy;
        // Half a texel in, so linear filtering does not pull in the neighbour past the cut.
        if (m_texture->width > 0) {
            m_textureRect.left += 0.5f / float(m_texture->width);
            m_textureRect.right -= 0.5f / float(m_texture->width);
        }
        if (m_texture->height > 0) {
            m_textureRect.top += 0.5f / float(m_texture->height);
            m_textureRect.bottom -= 0.5f / float(m_texture->height);
        }
        const Vector pixels = GetTexturePixelSize();
        SetSizeF(pixels.x * fx, pixels.y * fy, 0.0f);
        m_quadSize = m_size;
    }
    m_drawDirty = true;
}

// ---------------------------------------------------------------------------
// Layout attributes

void CImageWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute texture = node.attribute("texture")) {
        const Vector layoutSize = m_size;
        SetTexture(texture.value());
        if (m_scale9) {
            // A nine-patch keeps the layout's size, not the image's.
            SetSize(layoutSize);
            m_quadSize = layoutSize;
            if (m_scale9Container && m_scale9Container->GetParent() != this) AddChild(m_scale9Container);
        }
    }
    if (const pugi::xml_attribute warp = node.attribute("mesh_warp")) {
        const std::vector<std::string> corners = Split(warp.value(), ';');
        // The mesh has four corners; more pieces would write past them.
        const size_t count = std::min(corners.size(), size_t(kMaxWarpCorners));
        if (corners.size() > count)
            GetLog().WriteError("mesh_warp of " + m_name + " has more than four corners; the rest are ignored");
        // A missing or unreadable number counts as 0, and corners not given keep their offsets:
        // "2,3;4" sets the first to 2, 3 and the second to 4, 0.
        for (size_t i = 0; i < count; ++i) {
            const std::vector<std::string> xy = Split(corners[i], ',');
            m_mesh.cornerOffsets[i].x = xy.empty() ? 0.0f : float(std::strtod(xy[0].c_str(), nullptr));
            m_mesh.cornerOffsets[i].y = xy.size() < 2 ? 0.0f : float(std::strtod(xy[1].c_str(), nullptr));
        }
        m_drawDirty = true;
    }
}

// ---------------------------------------------------------------------------
// Alpha mask

void CImageWidget::SetUseAlphaMask(bool use) {
    if (!use) {
        m_useAlphaMask = false;
        return;
    }
    // A mask already built is reused. Without a texture none can be built, so the flag stays off
    // and the box alone decides.
    if (!m_mask || !m_mask->built) UpdateAlphaMask();
    m_useAlphaMask = m_mask && m_mask->built;
}

const CImageWidget::AlphaMask* CImageWidget::UpdateAlphaMask() {
    if (!m_texture || !m_texture->texture) return nullptr;
    const CTexture* texture = m_texture->texture;
    if (!m_mask) m_mask = std::make_unique<SAlphaMaskData>();
    AlphaMask& alphaMask = m_mask->mask;
    SMaskSize& maskSize = m_mask->size;
    maskSize = SMaskSize{int32_t(m_size.x), int32_t(m_size.y), int32_t(m_size.z)};
    if (m_fromAtlas && m_atlasImage) {
        const float w = float(m_texture->width), h = float(m_texture->height);
        // The region's edges were widened by half a texel; rounding brings them back to whole pixels.
        const int x1 = int(std::floor(m_textureRect.left * w + 0.5f));
        // Plain floor drops the half texel at the far edge: edges at 9.5 and 30.5 texels give x1 =
        // 10 and x2 = 30, a mask 20 wide.
        const int x2 = int(std::floor(m_textureRect.right * w));
        const int y1 = int(std::floor(m_textureRect.top * h + 0.5f));
        const int y2 = int(std::floor(m_textureRect.bottom * h));
        alphaMask = texture->CreateAlphaMask(x1, y1, x2, y2);
        maskSize.width = x2 - x1;
        maskSize.height = y2 - y1;
    } else {
        alphaMask = texture->CreateAlphaMask(0, 0, texture->GetWidth(), texture->GetHeight());
        // The mask covers the texture; a widget drawn larger has nothing to read past it.
        maskSize.width = std::min(maskSize.width, texture->GetWidth());
        maskSize.height = std::min(maskSize.height, texture->GetHeight());
    }
    m_mask->built = !alphaMask.empty();
    return m_mask->built ? &alphaMask : nullptr;
}

bool CImageWidget::HitTest(const Vector& point) {
    if (!CBaseWidget::HitTest(point)) return false;
    if (!m_useAlphaMask || !m_mask) return true;
    const AlphaMask& alphaMask = m_mask->mask;
    const SMaskSize& maskSize = m_mask->size;
    Vector local = WorldToLocal(point);
    // The mask starts at the trimmed region, not at the widget's corner: with an offset of 5,
    // local x 12 reads column 7.
    if (m_fromAtlas) {
        local.x -= m_drawOffset.x;
        local.y -= m_drawOffset.y;
    }
    // Checked before the casts, which would turn -0.5 into 0 and let it count as a hit. The
    // negated form makes NaN fail as well.
    if (!(local.x >= 0.0f) || !(local.y >= 0.0f)) return false;
    const int x = int(local.x), y = int(local.y);
    if (x >= maskSize.width || y >= maskSize.height) return false;
    if (size_t(x) >= alphaMask.size() || size_t(y) >= alphaMask[size_t(x)].size()) return false;
    return alphaMask[size_t(x)][size_t(y)] == 1;
}

// ---------------------------------------------------------------------------
// Scale9

void CImageWidget::SetScale9(bool scale9) {
    // Stored first, as BuildScale9 leaves at once without it. Switching off hides the container
    // and keeps its parts for the next time.
    m_scale9 = scale9;
    if (scale9) EnsureScale9Container();
    if (!m_scale9Container) return;
    if (scale9) {
        BuildScale9();
        m_scale9Container->SetVisible(true);
        // Attached twice, every part would be drawn twice.
        if (m_scale9Container->GetParent() != this) AddChild(m_scale9Container);
    } else {
        m_scale9Container->SetVisible(false);
    }
}

void CImageWidget::BuildScale9() {
    // The layout below may resize this image, and a size change leads back here; m_buildingScale9
    // stops that second run.
    if (!m_scale9 || !m_texture || m_buildingScale9 || !m_scale9Container) return;
    const Vector pixels = GetTexturePixelSize();
    if (!(pixels.x > 0.0f) || !(pixels.y > 0.0f)) return;
    m_buildingScale9 = true;

    // Anchor and hot spot of each part: the corner of the container it sits in.
    static const int32_t kKinds[9] = {HS_UL, HS_UL, HS_UR, HS_UL, HS_UL, HS_UR, HS_DL, HS_DL, HS_DR};
    CBaseWidget* container = m_scale9Container;
    // The parts are made on the first layout and later found again by tag.
    if (container->GetChildren().empty()) {
        container->SetSizeF(m_size.x, m_size.y, 0.0f);
        for (int i = 0; i < 9; ++i) {
            CImageWidget* part = Create();
            part->SetTag(kScale9FirstTag + i);
            part->SetAnchor(kKinds[i]);
            part->SetHotSpot(kKinds[i], Vector());
            container->AddChild(part);
        }
    }
    CImageWidget* parts[9];
    for (int i = 0; i < 9; ++i) {
        parts[i] = dynamic_cast<CImageWidget*>(container->GetChildByTag(kScale9FirstTag + i, false));
        if (!parts[i]) {
            // The flag must be cleared on this way out too, or no later layout would run.
            m_buildingScale9 = false;
            return;
        }
        // Comes before the layout because it sizes the part to the full texture, which would undo
        // the sizes set below.
        parts[i]->SetTextureResource(m_texture);
    }

    const float tw = pixels.x, th = pixels.y;
    float s0, t0, s1, t1, rw, rh;
    if (m_fromAtlas && m_atlasImage) {
        s0 = m_atlasImage->uv.left;
        t0 = m_atlasImage->uv.top;
        s1 = m_atlasImage->uv.right;
        t1 = m_atlasImage->uv.bottom;
        rw = (s1 - s0) * tw;
        rh = (t1 - t0) * th;
    } else {
        s0 = 0.5f / tw;
        t0 = 0.5f / th;
        s1 = 1.0f - 0.5f / tw;
        t1 = 1.0f - 0.5f / th;
        rw = tw;
        rh = th;
    }
    const float sm = s0 + (s1 - s0) / 2, tm = t0 + (t1 - t0) / 2;
    const float texelX = 1.0f / tw, texelY = 1.0f / th;
    // The middle column is one texel wide and is the one that gets stretched. A texture 64 wide
    // outside an atlas gives about 0.0078, 0.4844, 0.5 and 0.9922.
    const float columns[4] = {s0, sm - texelX, sm, s1};
    const float rows[4] = {t0, tm - texelY, tm, t1};
    for (int i = 0; i < 9; ++i) {
        // Parts are numbered row by row: part 5 is column 2, row 1, the middle of the right edge.
        const int column = i % 3, row = i / 3;
        parts[i]->m_textureRect = SUVRect{columns[column], rows[row], columns[column + 1], rows[row + 1]};
        parts[i]->m_drawDirty = true;
    }

    const float width = m_size.x, height = m_size.y;
    const bool wider = width > rw, taller = height > rh;
    CImageWidget* upper = parts[1];
    CImageWidget* lower = parts[7];
    CImageWidget* left = parts[3];
    CImageWidget* right = parts[5];
    CImageWidget* centre = parts[4];

    float cw;
    if (wider) {
        // At width 100 with a region 64 wide, the left part is 31 wide, the stretched one 37 and
        // the right one 32, which adds up to 100. Heights work the same way.
        cw = rw / 2 - 1;
        upper->SetVisible(true);
        lower->SetVisible(true);
        upper->SetPositionF(rw / 2 - 1, 0.0f, 0.0f);
        lower->SetPositionF(rw / 2 - 1, 0.0f, 0.0f);
        upper->SetSizeF(width - rw + 1, rh / 2 - 1, 0.0f);
        lower->SetSizeF(width - rw + 1, rh / 2, 0.0f);
    } else {
        upper->SetVisible(false);
        lower->SetVisible(false);
        // A nine-patch does not go below its region: 40 asked of a region 64 wide becomes 64, and
        // no column is stretched.
        SetWidth(rw);
        cw = rw / 2;
    }
    float ch;
    if (taller) {
        ch = rh / 2 - 1;
        left->SetVisible(true);
        right->SetVisible(true);
        left->SetPositionF(0.0f, rh / 2 - 1, 0.0f);
        right->SetPositionF(0.0f, rh / 2 - 1, 0.0f);
        left->SetSizeF(cw, height - rh + 1, 0.0f);
        right->SetSizeF(rw / 2, height - rh + 1, 0.0f);
    } else {
        left->SetVisible(false);
        right->SetVisible(false);
        SetHeight(rh);
        ch = rh / 2;
    }
    parts[0]->SetSizeF(cw, ch, 0.0f);
    parts[2]->SetSizeF(rw / 2, ch, 0.0f);
    parts[6]->SetSizeF(cw, rh / 2, 0.0f);
    parts[8]->SetSizeF(rw / 2, rh / 2, 0.0f);
    for (int i : {0, 2, 6, 8}) parts[i]->SetPositionF(0.0f, 0.0f, 0.0f);

    if (wider || taller) {
        centre->SetVisible(true);
        centre->SetPositionF(rw / 2 - 1, rh / 2 - 1, 0.0f);
        // If only the width grows, the upper edge ends one pixel above the middle, and a centre
        // strip 1 high fills the row between it and the lower edge.
        centre->SetSizeF(wider ? width - rw + 1 : 2.0f, taller ? height - rh + 1 : 1.0f, 0.0f);
    } else {
        centre->SetVisible(false);
    }
    // Comes last, since SetWidth or SetHeight may have enlarged m_size, and the right and lower
    // parts hang on the container's edges.
    container->SetSizeF(m_size.x, m_size.y, 0.0f);
    m_buildingScale9 = false;
}

// ---------------------------------------------------------------------------
// Drawing

bool CImageWidget::RebuildQuad(const Matrix3& top, bool force) {
    // Returns whether the matrix was rebuilt. m_matricesValid covers the first call, when no
    // parent matrix has been stored to compare with. The dirty mark is left for FillMesh to clear.
    if (!force && !m_drawDirty && m_matricesValid && top == m_parentMatrix) return false;
    m_parentMatrix = top;
    m_matricesValid = true;
    // The local matrix T(-anchor) S R + position, then times the parent's, written out: the same
    // products in the same order as building the local matrix and multiplying, so the quad is
    // the same to the last bit, without the intermediate matrices.
    const STransform& t = m_transform;
    float sn = 0.0f, cs = 1.0f;
    if (t.angle != 0.0f) FastSinCos(t.angle, sn, cs);
    const float sx = t.scale.x, sy = t.scale.y;
    // The anchor point ends up at the position. With anchor 50, scale 2, no rotation and position
    // 300, tx0 is -100 and l4 is 200, so local x 50 lands on 50 * 2 + 200 = 300.
    const float tx0 = -t.anchor.x * sx, ty0 = -t.anchor.y * sy;
    const float l0 = sx * cs, l1 = sx * sn, l2 = sy * -sn, l3 = sy * cs;
    const float l4 = tx0 * cs + ty0 * -sn + t.position.x;
    const float l5 = tx0 * sn + ty0 * cs + t.position.y;
    const float* p = top.m;
    float* w = m_worldMatrix.m;
    w[0] = l0 * p[0] + l1 * p[2];
    w[1] = l0 * p[1] + l1 * p[3];
    w[2] = l2 * p[0] + l3 * p[2];
    w[3] = l2 * p[1] + l3 * p[3];
    w[4] = l4 * p[0] + l5 * p[2] + p[4];
    w[5] = l4 * p[1] + l5 * p[3] + p[5];
    return true;
}

void CImageWidget::FillMesh() {
    // The texture's pixel size matters only to pixel texture coordinates.
    m_mesh.SetQuad(m_textureRect, m_worldMatrix, m_quadSize.x, m_quadSize.y, m_displayedColor,
                   m_pixelTextureCoords ? GetTexturePixelSize() : Vector(), m_pixelTextureCoords, m_drawOffset.x,
                   m_drawOffset.y);
    m_drawDirty = false;
}

ReturnCodes CImageWidget::Draw(CRenderState& state) {
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "image '" + m_path + "' not drawn");
        return ReturnCodes_NotHandled;
    }
    render->SetBlendMode(m_blendMode);
    render->SetTextureWrap(m_wrap);
    // A nine-patch is drawn by its parts.
    if (m_scale9 || m_hiddenQuad) return ReturnCodes_NotHandled;

    // A frozen mesh keeps its last vertices and skips culling as well.
    if (!m_meshFrozen) {
        const bool changed = RebuildQuad(state.Top(), false);
        if (m_cullOffscreen) {
            const Vector origin = m_worldMatrix.TransformPoint(Vector(0.0f, 0.0f));
            const Vector corner = m_worldMatrix.TransformPoint(Vector(m_size.x, m_size.y));
            // The canvas is centred on zero. If it is 800 wide, an unrotated, unscaled image of
            // 100 by 40 has r = 100 and is skipped once its origin lies beyond 500 or below -500.
            // A canvas without a size culls nothing.
            const float r = std::max(std::fabs(corner.x - origin.x), std::fabs(corner.y - origin.y));
            const Vector canvas = SEngineServices::Get().GetCanvasSize("off-screen images are drawn, not culled");
            const float hw = canvas.x / 2, hh = canvas.y / 2;
            if (canvas.x > 0.0f && canvas.y > 0.0f &&
                (origin.x + r < -hw || origin.x - r > hw || origin.y + r < -hh || origin.y - r > hh))
                return ReturnCodes_NotHandled;
        }
        if (changed || m_drawDirty) FillMesh();
    }
    CTexture* texture = m_texture ? m_texture->texture : nullptr;
    if (!texture) {
        // Without a texture the mesh is still submitted, but outside the effect's shader pass.
        render->AddMesh(nullptr, m_mesh);
        return ReturnCodes_NotHandled;
    }
    if (m_effect) render->BeginShaderPass(m_effect);
    render->AddMesh(texture, m_mesh);
    if (m_effect) render->EndShaderPass();
    return ReturnCodes_NotHandled;
}

// Draws the image's own quad even for a nine-patch, and sets no blend mode, wrap or effect and
// does no culling.
void CImageWidget::DrawTexture(CRenderState& state) {
    CRender* render = state.GetRender();
    if (!render) SEngineServices::ReportMissing("renderer", "image '" + m_path + "' not drawn");
    if (!render || m_hiddenQuad) return;
    BuildQuad(state);
    render->AddMesh(m_texture ? m_texture->texture : nullptr, m_mesh);
}

void CImageWidget::BuildQuad(CRenderState& state) {
    if (m_meshFrozen) return;
    // Forced, so matrix and mesh are made anew even when nothing is marked dirty.
    RebuildQuad(state.Top(), true);
    FillMesh();
}

}  // namespace QVX::stratum::ui
