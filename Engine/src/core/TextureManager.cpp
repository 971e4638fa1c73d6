/*
 * Makes textures from encoded image bytes and keeps a table of atlas images by id. Loading always
 * leaves a resource with a texture: its own, or the one placeholder that failed loads share and
 * this manager owns. ReleaseTexture therefore has to tell the two apart. Atlas descriptions come
 * as XML through the resource cache, in either of two layouts, and are copied into the table,
 * which GetAtlasImage then searches.
 */
#include "core/TextureManager.h"

#include <pugixml.hpp>

#include "core/ImageCodec.h"
#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/Texture.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"
#include "platform/Console.h"

namespace QVX {

CTextureManager::CTextureManager() { Init(); }

CTextureManager::~CTextureManager() = default;

void CTextureManager::Init() {
    // Resources may already point at the placeholder, so a repeated call must not replace it.
    if (m_placeholder) return;
    // Red columns 12 to 20 over yellow (top half) and blue (bottom half): plainly a missing image.
    const int n = kPlaceholderSize;
    std::vector<uint8_t> bgra(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &bgra[(size_t(y) * n + x) * 4];
            uint32_t argb = x >= 12 && x <= 20 ? 0xFFFF0000u : (y < 16 ? 0xFFFFFF00u : 0xFF0000FFu);
            // Lowest byte first gives the B, G, R, A order SetPixels expects: red 0xFFFF0000 is
            // stored as 00 00 FF FF.
            p[0] = uint8_t(argb);
            p[1] = uint8_t(argb >> 8);
            p[2] = uint8_t(argb >> 16);
            p[3] = uint8_t(argb >> 24);
        }
    m_placeholder = std::make_unique<CTexture>();
    m_placeholder->SetPixels(n, n, std::move(bgra));
}

// Deletes a texture handed out by CreateTextureFromMemory. The placeholder is passed over, since
// other resources may still use it; null is ignored.
void CTextureManager::ReleaseTexture(CTexture* texture) {
    if (texture && texture != m_placeholder.get()) delete texture;
}

// Returns a new texture that the caller must release, or null after logging the reason. The path
// is used for the message and to choose the decoder; the match is case-sensitive, so "PNG" takes
// the general one.
CTexture* CTextureManager::CreateTextureFromMemory(const uint8_t* data, size_t size, const std::string& path) {
    SDecodedImage image;
    std::string error;
    const int maxSide = m_maxTextureSide;
    const bool ok = GetExtension(path) == "png" ? DecodePng(data, size, image, error, maxSide)
                                                : DecodeImage(data, size, image, error, maxSide);
    if (!ok) {
        platform::ConsolePrint(platform::ConsoleKind::Plain, "Failed to load texture from memory!");
        GetLog().WriteError("texture \"" + path + "\": " + error);
        return nullptr;
    }
    auto* texture = new CTexture();
    texture->SetPixels(image.width, image.height, std::move(image.bgra));
    return texture;
}

bool CTextureManager::LoadTexture(CTextureResource& resource) {
    CTexture* texture = nullptr;
    if (resource.GetData() && resource.GetSize() > 0)
        texture = CreateTextureFromMemory(resource.GetData(), size_t(resource.GetSize()), resource.GetPath());
    else
        GetLog().WriteError("texture \"" + resource.GetPath() + "\": no data");
    // Comes after decoding, which reads these bytes, and runs on success and failure alike.
    resource.FreeData();
    if (!texture) {
        // The resource stays drawable and its size matches the placeholder; only the return value
        // tells of the failure.
        resource.texture = m_placeholder.get();
        resource.width = resource.height = kPlaceholderSize;
        return false;
    }
    resource.texture = texture;
    resource.width = texture->GetWidth();
    resource.height = texture->GetHeight();
    return true;
}

// Checks a texture that is already loaded against the present side limit. True means nothing was
// refused, which includes a resource without a texture or with the placeholder. An oversized
// texture is deleted and replaced by the placeholder, so pointers to it taken earlier are no
// longer valid.
bool CTextureManager::RefuseOversized(CTextureResource& resource) {
    CTexture* texture = resource.texture;
    // Read once, so that the test and the message use the same limit.
    const int maxSide = m_maxTextureSide;
    if (!texture || texture == m_placeholder.get() || (texture->GetWidth() <= maxSide && texture->GetHeight() <= maxSide))
        return true;
    platform::ConsolePrint(platform::ConsoleKind::Plain, "Failed to load texture from memory!");
    GetLog().WriteError("texture \"" + resource.GetPath() + "\": image too large (" + std::to_string(texture->GetWidth()) +
                        "x" + std::to_string(texture->GetHeight()) + "; sides up to " + std::to_string(maxSide) +
                        " here)");
    // Only after the message, which still reads the texture's width and height.
    ReleaseTexture(texture);
    resource.texture = m_placeholder.get();
    resource.width = resource.height = kPlaceholderSize;
    return false;
}

// Reads each entry of the folder whose extension is exactly "xml"; the name without it becomes the
// atlas name. A file that fails to parse is logged and the others still load.
void CTextureManager::LoadAtlases(IFileSystem& fs, CResourceManager& cache, const std::string& folder) {
    for (const std::string& name : fs.ListDirectory(folder)) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "xml") != 0) continue;
        IResource* resource = cache.GetResource(folder + "/" + name);
        if (auto* xml = dynamic_cast<CXMLResource*>(resource)) {
            // A file that was not found is passed over without a message; other parse errors are
            // logged.
            if (xml->GetParseResult())
                ParseAtlasDescription(xml->GetDocument(), folder, name.substr(0, dot));
            else if (xml->GetParseResult().status != pugi::status_file_not_found)
                GetLog().WriteError("atlas \"" + folder + "/" + name + "\" is not valid XML: " +
                                    xml->GetParseResult().description());
        }
        // The document can go now, because the table holds its own copies of the strings and
        // numbers.
        cache.ReleaseResource(resource);
    }
}

std::vector<std::vector<uint8_t>> CTextureManager::CreateAlphaMask(const CTexture* texture, int x1, int y1, int x2,
                                                                   int y2) const {
    if (!texture) return {};
    return texture->CreateAlphaMask(x1, y1, x2, y2);
}

namespace {

// A missing attribute reads as 0.
float Num(const pugi::xml_node& node, const char* name) { return float(node.attribute(name).as_double()); }

bool AtlasInsets(const pugi::xml_node& node, const std::string& where, float& insetX, float& insetY) {
    const float w = Num(node, "width"), h = Num(node, "height");
    // The half-texel widening divides by the size; such an atlas cannot be mapped.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        GetLog().WriteError("atlas \"" + where + "\": texture width or height missing or 0; skipped");
        return false;
    }
    // Half a texel in texture coordinates: a width of 256 gives 0.5 / 256 = 0.001953125.
    insetX = 0.5f / w;
    insetY = 0.5f / h;
    return true;
}

SAtlasImage ReadImage(const pugi::xml_node& image, float insetX, float insetY, const std::string& texturePath,
                      const std::string& atlasName) {
    SAtlasImage a;
    a.texturePath = texturePath;
    a.atlasName = atlasName;
    // The rectangle grows by half a texel on each side: u1 = 0.25 in a 256 wide texture becomes
    // 0.248046875, while u2 moves the other way.
    a.uv.left = Num(image, "u1") - insetX;
    a.uv.top = Num(image, "v1") - insetY;
    a.uv.right = Num(image, "u2") + insetX;
    a.uv.bottom = Num(image, "v2") + insetY;
    a.size = Vector(Num(image, "width"), Num(image, "height"));
    a.baseSize = Vector(Num(image, "bwidth"), Num(image, "bheight"));
    a.cellSize = Vector(Num(image, "cw"), Num(image, "ch"));
    a.offset = Vector(Num(image, "ox"), Num(image, "oy"));
    return a;
}

}  // namespace

// Stores the images of one description and returns how many were read. Under a QVXTexturePacker
// root, each texture element has its own size and list of images. In the other layout the root
// element carries one size for all its images, and each image names its texture file itself.
int CTextureManager::ParseAtlasDescription(const pugi::xml_document& document, const std::string& folder,
                                           const std::string& atlasName) {
    int stored = 0;
    const std::string where = folder + "/" + atlasName + ".xml";
    if (pugi::xml_node root = document.child("QVXTexturePacker")) {
        for (pugi::xml_node texture : root.children("texture")) {
            float insetX, insetY;
            // Skips this texture only; those after it are still read.
            if (!AtlasInsets(texture, where, insetX, insetY)) continue;
            const std::string texturePath = folder + "/" + texture.attribute("id").as_string();
            for (pugi::xml_node image : texture.child("images").children("image")) {
                // A repeated id replaces the earlier image, also one from another atlas, yet still
                // counts in the result.
                m_atlas[image.attribute("id").as_string()] = ReadImage(image, insetX, insetY, texturePath, atlasName);
                ++stored;
            }
        }
        return stored;
    }
    // The first node need not be an element, so the search goes on to the first one that is.
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return 0;
    float insetX, insetY;
    // The size belongs to the whole file here, so an unusable one drops every image in it.
    if (!root.child("image") || !AtlasInsets(root, where, insetX, insetY)) return 0;
    for (pugi::xml_node image : root.children("image")) {
        const std::string texturePath = folder + "/" + image.attribute("atlas").as_string();
        m_atlas[image.attribute("id").as_string()] = ReadImage(image, insetX, insetY, texturePath, atlasName);
        ++stored;
    }
    return stored;
}

const SAtlasImage* CTextureManager::GetAtlasImage(const std::string& id) const {
    auto it = m_atlas.find(id);
    // Points into the table itself, so reading the same id again changes what the caller sees
    // through it.
    return it == m_atlas.end() ? nullptr : &it->second;
}

}  // namespace QVX
