/*
 * Runs the atlas tool as a separate process on small folders and checks its exit status, its XML
 * and the pixels of its atlas. The XML is read back through CTextureManager, so the tests also
 * show that the tool's output suits the code that loads it. Each test works in its own TempDir and
 * skips itself when the tool is absent.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/ImageCodec.h"
#include "core/TextureManager.h"

namespace {

// The tests run from the build folder, where the tool sits in bin/.
const char* kTool = "bin/atlaspacker";

// Derives each byte from its index and the seed, so the same arguments give the same picture,
// while a shifted or swapped region is very likely to mismatch. With seed 1, byte 0 is 17 and byte
// 8 is (248 + 17) ^ 1 = 264, cut to 8.
std::string MakePng(int w, int h, uint32_t seed) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t((i * 31 + seed * 17) ^ (i >> 3));
    std::vector<uint8_t> png;
    QVX::EncodePngRGBA(w, h, rgba.data(), png);
    return std::string(png.begin(), png.end());
}

QVX::SDecodedImage Load(const std::filesystem::path& p) {
    const std::string bytes = ReadWholeFile(p);
    QVX::SDecodedImage image;
    std::string error;
    QVX::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
    return image;
}

TEST(AtlasPacker, RegionsHoldTheSourcePixelsWithExtrudedEdges) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "atlaspacker not built beside the tests";
    TempDir dir;
    const struct {
        const char* name;
        int w, h;
    } images[] = {{"a.png", 20, 30}, {"b.png", 64, 8}, {"c.png", 5, 5}};
    // The index serves as the seed, so the three pictures differ in content as well as in size.
    for (uint32_t i = 0; i < 3; ++i) dir.Write(std::string("in/") + images[i].name, MakePng(images[i].w, images[i].h, i));
    // A file that is not an image must neither fail the run nor add an entry to the three expected
    // below.
    dir.Write("in/notes.txt", "ignored");
    const auto out = dir.Path() / "atlas.png", xml = dir.Path() / "atlas.xml";
    const std::string cmd = std::string(kTool) + " " + (dir.Path() / "in").string() + " " + out.string() + " " +
                            xml.string() + " --prefix images/t/ > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str()));
    QVX::CTextureManager manager;
    EXPECT_EQ(manager.ParseAtlasDescription(doc, "atlases", "atlas"), 3);
    const QVX::SDecodedImage atlas = Load(out);
    ASSERT_GT(atlas.width, 0);
    const float W = float(atlas.width), H = float(atlas.height);
    for (const auto& img : images) {
        const QVX::SAtlasImage* region = manager.GetAtlasImage(std::string("images/t/") + img.name);
        ASSERT_NE(region, nullptr) << img.name;
        // The folder part comes from the argument to ParseAtlasDescription; the tool was never
        // given that name.
        EXPECT_EQ(region->texturePath, "atlases/atlas.png");
        EXPECT_EQ(region->size, QVX::Vector(float(img.w), float(img.h)));
        // Undo the half-texel widening to find the region's pixels.
        const int x0 = int(std::lround((region->uv.left + 0.5f / W) * W));
        const int y0 = int(std::lround((region->uv.top + 0.5f / H) * H));
        // For a.png placed at x 10 in an atlas 128 wide, left is 9.5 / 128 and right is 30.5 /
        // 128. Taking the half texels back gives 10 and 30, which are 20 apart, the width of the
        // picture.
        EXPECT_EQ(int(std::lround((region->uv.right - 0.5f / W) * W)) - x0, img.w);
        const QVX::SDecodedImage src = Load(dir.Path() / "in" / img.name);
        // Compares each channel at the region's offset in the atlas with the source, each picture
        // with its own row length. ASSERT stops at the first mismatch, so a misplaced region does
        // not print a failure for every byte.
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(atlas.bgra[((size_t(y0 + y) * atlas.width) + x0 + x) * 4 + c],
                              src.bgra[(size_t(y) * img.w + x) * 4 + c])
                        << img.name << " " << x << "," << y;
        // The texel beside the region repeats the edge, so the widened region never shows a neighbour.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(atlas.bgra[((size_t(y0) * atlas.width) + x0 - 1) * 4 + c], src.bgra[size_t(c)]) << img.name;
    }
}

TEST(AtlasPacker, UnreadableImageFailsTheRunAndIsLeftOut) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "atlaspacker not built beside the tests";
    TempDir dir;
    dir.Write("in/good.png", MakePng(8, 8, 1));
    dir.Write("in/broken.png", "not a png");
    const auto xml = dir.Path() / "atlas.xml";
    const std::string cmd = std::string(kTool) + " " + (dir.Path() / "in").string() + " " +
                            (dir.Path() / "atlas.png").string() + " " + xml.string() + " > /dev/null 2>&1";
    // The run has to report failure and still write its output, which is why the description is
    // loaded afterwards and must hold the good picture alone.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str()));
    QVX::CTextureManager manager;
    EXPECT_EQ(manager.ParseAtlasDescription(doc, "atlases", "atlas"), 1);
    // Without --prefix an entry would go by its bare file name, so that is the name looked up.
    EXPECT_EQ(manager.GetAtlasImage("broken.png"), nullptr);
}

// The folder exists and holds a file, so it is the lack of images that has to fail the run, and no
// description may be left behind.
TEST(AtlasPacker, FolderWithoutImagesFails) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "atlaspacker not built beside the tests";
    TempDir dir;
    dir.Write("in/readme.txt", "x");
    const std::string cmd = std::string(kTool) + " " + (dir.Path() / "in").string() + " " +
                            (dir.Path() / "a.png").string() + " " + (dir.Path() / "a.xml").string() + " > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.xml"));
}

}  // namespace
