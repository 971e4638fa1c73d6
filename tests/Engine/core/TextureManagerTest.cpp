/*
 * Checks how picture files become textures, from decoding bytes and cutting alpha masks to reading
 * atlas descriptions and loading through the resource cache. The simpler tests hand fixture bytes
 * or XML strings straight to a texture manager, while CachedTexturesTest writes real files and
 * lets the file system, the cache and the manager work together. The manager's default texture is
 * shared: a picture that fails to load through the cache points to it, so releasing such a
 * resource must leave it alive. Limits on the texture side have to be set before a load to affect
 * the decoding.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/ImageCodec.h"
#include "core/ResourceManager.h"
#include "core/Texture.h"
#include "core/TextureManager.h"
#include "core/TextureResource.h"

namespace {

// The whole file is kept in a std::string, which stores its length and so can carry picture bytes
// that include zeros.
std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/images/" + name); }

// Puts byte 3 of the pixel at the top of the result and byte 0 at the bottom. Four bytes make a
// pixel and rows follow each other without gaps: (16, 0) starts at byte 64, and (0, 1) in a
// 32-wide texture at byte 128. Nothing is range-checked, so the pending pixels must still be there
// and x and y must lie inside.
uint32_t PixelAt(const QVX::CTexture& t, int x, int y) {
    const uint8_t* p = &t.GetPendingPixels()[(size_t(y) * t.GetWidth() + x) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(TextureManager, PlaceholderIsRedOverYellowAndBlue) {
    QVX::CTextureManager manager;
    QVX::CTexture* t = manager.GetDefaultTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetSize(), QVX::Vector(32, 32));
    // The points sit on the borders of the pattern. Columns 12 and 20 are still red while 11 and
    // 21 are not, and beside the bar row 15 is yellow and row 16 blue.
    EXPECT_EQ(PixelAt(*t, 16, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*t, 12, 31), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*t, 20, 16), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*t, 0, 0), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(*t, 11, 15), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(*t, 21, 16), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*t, 0, 31), 0xFF0000FFu);
    // Releasing the shared placeholder must not delete it.
    manager.ReleaseTexture(t);
    EXPECT_EQ(manager.GetDefaultTexture()->GetWidth(), 32);
}

TEST(TextureManager, ExtensionChoosesTheDecoder) {
    QVX::CTextureManager manager;
    // The pairing is not symmetric: PNG bytes under a .jpg name decode, JPEG bytes under a .png
    // name do not.
    const std::string png = Fixture("rgba8.png"), jpeg = Fixture("solid.jpg"), garbage = Fixture("garbage.png");
    const struct {
        const std::string* bytes;
        const char* path;
        bool ok;
    } cases[] = {
        {&png, "images/a.png", true},   {&jpeg, "images/a.jpg", true},  {&png, "images/a.jpg", true},
        {&jpeg, "images/a.png", false}, {&garbage, "images/a.png", false}, {&garbage, "images/a.bmp", false},
    };
    for (const auto& c : cases) {
        QVX::CTexture* t = manager.CreateTextureFromMemory(reinterpret_cast<const uint8_t*>(c.bytes->data()),
                                                           c.bytes->size(), c.path);
        EXPECT_EQ(t != nullptr, c.ok) << c.path;
        // Refused rows pass null here, so ReleaseTexture has to accept it.
        manager.ReleaseTexture(t);
    }
}

TEST(Texture, AlphaMaskMarksOpaquePixelsAndLeavesLastRowAndColumn) {
    QVX::CTextureManager manager;
    const std::string png = Fixture("rgba8.png");  // alpha 255 128 / 0 40
    // The test owns this texture and deletes it through the pointer, so it must not be given to
    // ReleaseTexture as well.
    std::unique_ptr<QVX::CTexture> t(
        manager.CreateTextureFromMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "a.png"));
    ASSERT_TRUE(t);
    auto mask = manager.CreateAlphaMask(t.get(), 0, 0, 2, 2);
    // The end coordinates are included, so 0 to 2 gives three columns and three rows for a picture
    // of two by two; the extra ones lie outside it and stay 0.
    ASSERT_EQ(mask.size(), 3u);
    ASSERT_EQ(mask[0].size(), 3u);
    // The mask is indexed by column first and then by row: mask[1][0] is the pixel with alpha 128
    // and mask[0][1] the one with alpha 0. An alpha of 40 already counts as set.
    EXPECT_EQ(mask[0][0], 1);
    EXPECT_EQ(mask[1][0], 1);
    EXPECT_EQ(mask[0][1], 0);
    EXPECT_EQ(mask[1][1], 1);
    EXPECT_EQ(mask[2][0], 0);
    EXPECT_EQ(mask[0][2], 0);
    // A rectangle reaching outside the image skips those pixels; a negative x does not wrap rows.
    auto shifted = t->CreateAlphaMask(-1, 0, 1, 2);
    ASSERT_EQ(shifted.size(), 3u);
    // Column 0 of this mask is x = -1. Plain index arithmetic would take row 1 of it to pixel 1 *
    // 2 - 1 = 1, whose alpha of 128 would wrongly give 1.
    EXPECT_EQ(shifted[0][0], 0);
    EXPECT_EQ(shifted[0][1], 0);
    EXPECT_EQ(shifted[1][0], 1);
    // The right end must be greater than the left one: an equal end, 1 to 1, and a reversed one, 2
    // to 1, both give an empty mask.
    EXPECT_TRUE(t->CreateAlphaMask(1, 1, 1, 2).empty());
    EXPECT_TRUE(t->CreateAlphaMask(2, 0, 1, 2).empty());
}

// An opaque picture keeps no alpha copy, yet its mask is full inside it and empty outside; one
// see-through pixel keeps the copy.
TEST(Texture, OpaquePictureKeepsNoAlphaCopyAndMasksFull) {
    QVX::CTexture opaque, seeThrough;
    // Two by two pixels of four bytes make 16, all 255, so every alpha is full.
    opaque.SetPixels(2, 2, std::vector<uint8_t>(16, 255));
    std::vector<uint8_t> pixels(16, 255);
    // Bytes 4 to 7 are the second pixel and byte 7 is its alpha; a single step below 255 is enough
    // to lose the opaque state.
    pixels[7] = 254;
    seeThrough.SetPixels(2, 2, pixels);
    EXPECT_TRUE(opaque.IsOpaque());
    EXPECT_TRUE(opaque.GetAlpha().empty());
    EXPECT_FALSE(seeThrough.IsOpaque());
    // The copy holds one byte for each pixel, four here, not four for each pixel.
    EXPECT_EQ(seeThrough.GetAlpha().size(), 4u);
    // Columns x -1..2, rows y -1..3 (the mask takes one past each end).
    const std::vector<std::vector<uint8_t>> full = {
        {0, 0, 0, 0, 0}, {0, 1, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0}};
    EXPECT_EQ(opaque.CreateAlphaMask(-1, -1, 2, 3), full);
    // Alpha 254 is set in the mask just like 255, so the path with a copy and the path without one
    // must agree, also outside the picture.
    EXPECT_EQ(seeThrough.CreateAlphaMask(-1, -1, 2, 3), full);
}

// One manager serves all Parse calls of a test, so later descriptions add to the earlier ones or
// replace their entries.
class AtlasTest : public ::testing::Test {
protected:
    // The document is gone when this returns, so the tests read only what the manager has kept. A
    // failed ASSERT leaves this helper but not the test that called it. The folder is fixed to
    // "atlases" and shows up at the front of the texture paths.
    void Parse(const char* xml, const char* name) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml));
        manager.ParseAtlasDescription(doc, "atlases", name);
    }
    QVX::CTextureManager manager;
};

TEST_F(AtlasTest, FirstFormatWidensByHalfATexel) {
    Parse(R"(<QVXTexturePacker><texture width="512" height="256" id="atlas0.png"><images>
            <image id="images/a.png" x="3" y="4" width="128" height="64" u1="0.25" v1="0.5" u2="0.5" v2="0.75"
                   ox="2" oy="3" bwidth="130" bheight="70"/></images></texture></QVXTexturePacker>)",
          "atlas0");
    const QVX::SAtlasImage* a = manager.GetAtlasImage("images/a.png");
    ASSERT_NE(a, nullptr);
    // Half a texel is 0.5 / 512 = 0.0009765625 across, taken from 0.25 on the left and added to
    // 0.5 on the right. Top and bottom use the height, 0.5 / 256.
    EXPECT_FLOAT_EQ(a->uv.left, 0.2490234375f);
    EXPECT_FLOAT_EQ(a->uv.right, 0.5009765625f);
    EXPECT_FLOAT_EQ(a->uv.top, 0.5f - 0.5f / 256.0f);
    EXPECT_FLOAT_EQ(a->uv.bottom, 0.75f + 0.5f / 256.0f);
    EXPECT_EQ(a->texturePath, "atlases/atlas0.png");
    EXPECT_EQ(a->atlasName, "atlas0");
    // Size is the picture as packed, 128 by 64, and base size the 130 by 70 of bwidth and bheight.
    // The image gives no cw or ch, so its cell size is zero.
    EXPECT_EQ(a->size, QVX::Vector(128, 64));
    EXPECT_EQ(a->baseSize, QVX::Vector(130, 70));
    EXPECT_EQ(a->offset, QVX::Vector(2, 3));
    EXPECT_EQ(a->cellSize, QVX::Vector(0, 0));
}

TEST_F(AtlasTest, SecondFormatTakesTheAtlasPerImageAndCellSize) {
    // Here the root element carries the texture size and each image names its own atlas, where the
    // first format has a texture element around the images.
    Parse(R"(<sheet width="100" height="50"><image id="img/b" atlas="sheet.png" u1="0" u2="1" v1="0" v2="1"
             cw="10" ch="5" width="100" height="50"/></sheet>)",
          "sheet");
    const QVX::SAtlasImage* b = manager.GetAtlasImage("img/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->texturePath, "atlases/sheet.png");
    // The widening may leave the range 0 to 1 and is not clamped: 0 - 0.5 / 100 = -0.005 on the
    // left and 1 + 0.5 / 50 = 1.01 at the bottom.
    EXPECT_FLOAT_EQ(b->uv.left, -0.005f);
    EXPECT_FLOAT_EQ(b->uv.bottom, 1.01f);
    EXPECT_EQ(b->cellSize, QVX::Vector(10, 5));
}

TEST_F(AtlasTest, LaterDescriptionWinsAndSizelessAtlasIsSkipped) {
    Parse(R"(<QVXTexturePacker><texture width="64" height="64" id="one.png"><images>
             <image id="x" u1="0" u2="1" v1="0" v2="1"/></images></texture></QVXTexturePacker>)",
          "one");
    // The id "x" comes a second time and the newer entry replaces the older. The texture of "y"
    // has no width, and half a texel cannot be worked out without one.
    Parse(R"(<QVXTexturePacker><texture width="32" height="32" id="two.png"><images>
             <image id="x" u1="0" u2="1" v1="0" v2="1"/></images></texture>
             <texture height="32" id="bad.png"><images><image id="y"/></images></texture></QVXTexturePacker>)",
          "two");
    ASSERT_NE(manager.GetAtlasImage("x"), nullptr);
    EXPECT_EQ(manager.GetAtlasImage("x")->texturePath, "atlases/two.png");
    EXPECT_EQ(manager.GetAtlasImage("y"), nullptr);
    // A width of zero is treated like a missing one, in the second format too.
    Parse("<sheet width=\"0\" height=\"16\"><image id=\"z\" atlas=\"z.png\"/></sheet>", "zero");
    EXPECT_EQ(manager.GetAtlasImage("z"), nullptr);
}

// The members are built from top to bottom and destroyed the other way round, so the cache, which
// works with the file system and the manager, goes before both.
class CachedTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file system falls back to a pack in the current folder; the build folder has one.
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        fs.Init();
        // The current folder belongs to the whole process, so it is put back as soon as Init is
        // done.
        std::filesystem::current_path(cwd);
    }
    TempDir dir;
    QVX::CFileSystem fs{nullptr, dir.Path().string()};
    QVX::CTextureManager manager;
    QVX::CResourceManager cache{fs, &manager};
};

TEST_F(CachedTexturesTest, TexturesLoadThroughTheCacheAndBadFilesGetThePlaceholder) {
    dir.Write("images/ok.png", Fixture("rgba16.png"));
    dir.Write("images/photo.jpg", Fixture("solid.jpg"));
    dir.Write("images/broken.png", Fixture("garbage.png"));
    const struct {
        const char* path;
        bool placeholder;
        int width, height;
    } cases[] = {{"images/ok.png", false, 2, 2},
                 {"images/photo.jpg", false, 16, 8},
                 {"images/broken.png", true, 32, 32},
                 {"images/missing.png", true, 32, 32}};
    for (const auto& c : cases) {
        // The cast gives null for any other kind of resource, so it also checks that the cache
        // loaded the path as a texture, even when the file is missing.
        auto* r = dynamic_cast<QVX::CTextureResource*>(cache.GetResource(c.path));
        ASSERT_NE(r, nullptr) << c.path;
        ASSERT_NE(r->texture, nullptr) << c.path;
        // The placeholder is compared by address: a failed load shares the manager's one object
        // and takes over its size of 32 by 32.
        EXPECT_EQ(r->texture == manager.GetDefaultTexture(), c.placeholder) << c.path;
        EXPECT_EQ(r->width, c.width) << c.path;
        EXPECT_EQ(r->height, c.height) << c.path;
        EXPECT_EQ(r->GetData(), nullptr) << c.path;
        cache.ReleaseResource(r);
    }
    // This drops all four resources, two of which point to the placeholder; reading its width
    // afterwards shows that it was not deleted with them.
    cache.ReleaseUnused();
    EXPECT_EQ(manager.GetDefaultTexture()->GetWidth(), 32);
}

TEST_F(CachedTexturesTest, TooLargeAndCutImagesAreReportedAndGetThePlaceholder) {
    EXPECT_EQ(manager.GetMaxTextureSide(), QVX::CTextureManager::kDefaultMaxTextureSide);
    std::vector<uint8_t> png;
    ASSERT_TRUE(QVX::EncodePngRGBA(100, 10, std::vector<uint8_t>(100 * 10 * 4, 7).data(), png));
    dir.Write("images/wide.png", std::string(png.begin(), png.end()));
    const std::string jpeg = Fixture("solid.jpg");
    // FF D9 is the JPEG end marker. Cutting two bytes before it removes the marker and the last
    // bytes of picture data, so the header is intact but decoding cannot complete.
    dir.Write("images/cut.jpg", jpeg.substr(0, jpeg.find("\xFF\xD9") - 2));
    // The wide picture breaks this limit with its 100 pixels, while the JPEG of 16 by 8 stays
    // below it and so fails only because it was cut.
    manager.SetMaxTextureSide(64);  // as a device with 64-pixel textures would say

    for (const char* path : {"images/wide.png", "images/cut.jpg"}) {
        testing::internal::CaptureStdout();
        auto* r = dynamic_cast<QVX::CTextureResource*>(cache.GetResource(path));
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(r, nullptr) << path;
        EXPECT_EQ(r->texture, manager.GetDefaultTexture()) << path;
        EXPECT_EQ(r->width, 32) << path;
        // Both failures share this beginning with the path in it; the reason that follows differs.
        EXPECT_NE(out.find(std::string("texture \"") + path + "\": image"), std::string::npos) << out;
        cache.ReleaseResource(r);
    }
    // Zero brings the default limit back.
    manager.SetMaxTextureSide(0);
    EXPECT_EQ(manager.GetMaxTextureSide(), QVX::CTextureManager::kDefaultMaxTextureSide);
}

TEST_F(CachedTexturesTest, ImageDecodedBeforeTheDeviceSaidItsSideIsRefusedAsADecodeWouldBe) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(QVX::EncodePngRGBA(100, 10, std::vector<uint8_t>(100 * 10 * 4, 7).data(), png));
    dir.Write("images/wide.png", std::string(png.begin(), png.end()));
    // No limit has been set yet, so the picture is decoded at its full width of 100.
    auto* r = dynamic_cast<QVX::CTextureResource*>(cache.GetResource("images/wide.png"));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->width, 100);
    // A side equal to the limit is still accepted, and the resource is left as it was.
    manager.SetMaxTextureSide(100);
    EXPECT_TRUE(manager.RefuseOversized(*r));
    EXPECT_EQ(r->width, 100);
    manager.SetMaxTextureSide(64);
    testing::internal::CaptureStdout();
    // A refusal changes the resource in place: the texture, the width and the height all switch to
    // the placeholder, so holders of the resource need no new pointer.
    EXPECT_FALSE(manager.RefuseOversized(*r));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r->texture, manager.GetDefaultTexture());
    EXPECT_EQ(r->width, 32);
    EXPECT_EQ(r->height, 32);
    EXPECT_NE(out.find("texture \"images/wide.png\": image too large (100x10; sides up to 64 here)"), std::string::npos)
        << out;
    // The placeholder itself is never refused.
    EXPECT_TRUE(manager.RefuseOversized(*r));
    cache.ReleaseResource(r);
}

TEST_F(CachedTexturesTest, AtlasFolderIsReadInListingOrderAndOnlyLowerCaseXml) {
    const char* one = R"(<QVXTexturePacker><texture width="64" height="64" id="a.png"><images>
        <image id="images/shared.png" u1="0" u2="1" v1="0" v2="1"/><image id="images/only_a.png"/></images></texture></QVXTexturePacker>)";
    const char* two = R"(<atlas width="32" height="32"><image id="images/shared.png" atlas="b.png"/></atlas>)";
    const char* caps = R"(<atlas width="32" height="32"><image id="images/caps.png" atlas="c.png"/></atlas>)";
    // "images/shared.png" is in both files, and b.xml comes after a.xml, so its entry wins. C.XML
    // is a complete description, so its image can be absent only because of the extension. The
    // broken file adds nothing and does not stop the others.
    dir.Write("atlases/a.xml", one);
    dir.Write("atlases/b.xml", two);
    dir.Write("atlases/C.XML", caps);
    dir.Write("atlases/broken.xml", "<atlas width=");
    manager.LoadAtlases(fs, cache, "atlases");
    ASSERT_NE(manager.GetAtlasImage("images/shared.png"), nullptr);
    EXPECT_EQ(manager.GetAtlasImage("images/shared.png")->texturePath, "atlases/b.png");
    EXPECT_EQ(manager.GetAtlasImage("images/shared.png")->atlasName, "b");
    EXPECT_NE(manager.GetAtlasImage("images/only_a.png"), nullptr);
    EXPECT_EQ(manager.GetAtlasImage("images/caps.png"), nullptr);
    // The two entries are the shared image, counted once, and the one found only in a.xml.
    EXPECT_EQ(manager.GetAtlasImages().size(), 2u);
}

TEST(SampleAtlas, BuiltAtlasLoadsWithItsTexture) {
    // The atlas is made by the build, so a tree without it skips the test instead of failing.
    if (!std::filesystem::exists(MORVANE_GENERATED_DIR "/atlases/sample_atlas.xml"))
        GTEST_SKIP() << "sample data not built";
    QVX::CFileSystem fs(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR);
    fs.Init();
    QVX::CTextureManager manager;
    QVX::CResourceManager cache(fs, &manager);
    manager.LoadAtlases(fs, cache, "atlases");
    const QVX::SAtlasImage* coin = manager.GetAtlasImage("images/samples/coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->size, QVX::Vector(32, 32));
    auto* texture = dynamic_cast<QVX::CTextureResource*>(cache.GetResource(coin->texturePath));
    ASSERT_NE(texture, nullptr);
    // The width alone would prove little, since the placeholder is 32 wide too; the comparison
    // shows that a real texture was loaded.
    EXPECT_NE(texture->texture, manager.GetDefaultTexture());
    EXPECT_GE(texture->width, 32);
    cache.ReleaseResource(texture);
}

}  // namespace
