#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "core/ImageCodec.h"

namespace {

std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/images/" + name); }

// Expected pixels as 0xAARRGGBB, row by row.
struct SDecodeCase {
    const char* file;
    int width, height;
    bool hadAlpha;
    std::vector<uint32_t> argb;
};

void PrintTo(const SDecodeCase& c, std::ostream* os) { *os << c.file; }

class PngDecodeTable : public ::testing::TestWithParam<SDecodeCase> {};

TEST_P(PngDecodeTable, DecodesToExactBgra) {
    const SDecodeCase& c = GetParam();
    const std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    QVX::SDecodedImage image;
    std::string error;
    ASSERT_TRUE(QVX::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.hadAlpha, c.hadAlpha);
    ASSERT_EQ(image.bgra.size(), c.argb.size() * 4);
    for (size_t i = 0; i < c.argb.size(); ++i) {
        const uint8_t* p = &image.bgra[i * 4];
        const uint32_t got = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        EXPECT_EQ(got, c.argb[i]) << c.file << " pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PngDecodeTable,
    ::testing::Values(
        SDecodeCase{"rgba8.png", 2, 2, true, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x280A141E}},
        SDecodeCase{"rgba16.png", 2, 2, true, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x280A141E}},
        SDecodeCase{"rgb8.png", 2, 1, false, {0xFF010203, 0xFF040506}},
        SDecodeCase{"palette_trns.png", 3, 1, true, {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
        SDecodeCase{"gray8.png", 2, 2, false, {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF404040}},
        SDecodeCase{"gray4.png", 3, 1, false, {0xFF000000, 0xFF555555, 0xFFFFFFFF}},
        SDecodeCase{"gray_alpha.png", 2, 1, true, {0xC8646464, 0x00323232}}),
    [](const auto& info) {
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

TEST(ImageCodec, JpegDecodesCloseToItsColour) {
    const std::string bytes = Fixture("solid.jpg");
    QVX::SDecodedImage image;
    std::string error;
    ASSERT_TRUE(QVX::DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    const uint8_t* p = &image.bgra[(3 * 16 + 5) * 4];
    EXPECT_NEAR(p[2], 0x33, 4);
    EXPECT_NEAR(p[1], 0x66, 4);
    EXPECT_NEAR(p[0], 0xCC, 4);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageCodec, BrokenInputFailsWithAReason) {
    const std::string jpeg = Fixture("solid.jpg");
    const struct {
        const char* what;
        std::string bytes;
        bool png;
    } cases[] = {
        {"garbage named .png", Fixture("garbage.png"), true},
        {"truncated png", Fixture("truncated.png"), true},
        {"empty", std::string(), true},
        {"jpeg given to the png decoder", jpeg, true},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 3), false},
        {"png given to the jpeg decoder", Fixture("rgba8.png"), false},
        {"jpeg marker only", std::string("\xFF\xD8\xFF\xE0", 4), false},
    };
    for (const auto& c : cases) {
        QVX::SDecodedImage image;
        std::string error;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const bool ok = c.png ? QVX::DecodePng(data, c.bytes.size(), image, error)
                              : QVX::DecodeJpeg(data, c.bytes.size(), image, error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(image.bgra.empty()) << c.what;
    }
}

TEST(ImageCodec, EncodedPngDecodesToTheSamePixels) {
    const std::vector<uint8_t> rgba = {1, 2, 3, 4, 250, 251, 252, 253, 0, 0, 0, 0};
    std::vector<uint8_t> png;
    ASSERT_TRUE(QVX::EncodePngRGBA(3, 1, rgba.data(), png));
    QVX::SDecodedImage image;
    std::string error;
    ASSERT_TRUE(QVX::DecodeImage(png.data(), png.size(), image, error)) << error;
    const std::vector<uint8_t> bgra = {3, 2, 1, 4, 252, 251, 250, 253, 0, 0, 0, 0};
    EXPECT_EQ(image.bgra, bgra);
}

}  // namespace
