/*
 * Feeds the PNG and JPEG decoders fixture files and byte strings built in memory, then checks
 * pixels, sizes and error texts. Success has to leave tightly packed BGRA rows in the image;
 * failure has to return false, name a reason and leave no pixels. The chunk helpers build a PNG
 * header with arbitrary sides, so the size limits can be tested without a large fixture. The last
 * test encodes RGBA and decodes it again, which ties the encoder's byte order to the decoder's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "core/ImageCodec.h"

namespace {

// The bytes travel in a std::string, so callers must pass data() together with size(); image data
// contains zero bytes and has no terminator to rely on.
std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/images/" + name); }

// Expected pixels as 0xAARRGGBB, row by row.
struct SDecodeCase {
    // Doubles as the test name, so it has to be unique within the table.
    const char* file;
    int width, height;
    bool hadAlpha;
    // Must hold width * height entries, because the size check derives the expected byte count
    // from it.
    std::vector<uint32_t> argb;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as a dump of the struct's raw bytes.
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
    // Has to be an ASSERT: the loop indexes bgra by the expected count and would read past the end
    // of a shorter buffer.
    ASSERT_EQ(image.bgra.size(), c.argb.size() * 4);
    for (size_t i = 0; i < c.argb.size(); ++i) {
        const uint8_t* p = &image.bgra[i * 4];
        // Rebuilds 0xAARRGGBB from bytes stored as B, G, R, A: 1E 14 0A 28 gives 0x280A141E. The
        // casts come before the shifts because a uint8_t promotes to int, and an alpha of 0x80 or
        // more shifted by 24 would not fit in one.
        const uint32_t got = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        EXPECT_EQ(got, c.argb[i]) << c.file << " pixel " << i;
    }
}

// The expected values also pin down that alpha is not multiplied in: 0x8000FF00 keeps full green
// at half alpha, and 0x000000FF keeps its blue at alpha 0. Low bit depths are stretched to the
// full range, so a 4-bit grey of 5 becomes 5 * 17 = 0x55.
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
        // Test names may hold only letters, digits and underscores, so "rgba8.png" becomes
        // "rgba8_png".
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
    // Both sides are asserted before the pixel lookup, which relies on a row being 16 pixels long.
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    // Column 5 of row 3: (3 * 16 + 5) * 4 = byte 212 of 512.
    const uint8_t* p = &image.bgra[(3 * 16 + 5) * 4];
    // JPEG is lossy, so each colour channel may be off by up to 4.
    EXPECT_NEAR(p[2], 0x33, 4);
    EXPECT_NEAR(p[1], 0x66, 4);
    EXPECT_NEAR(p[0], 0xCC, 4);
    // JPEG carries no alpha, so the decoder has to fill in opaque, and exactly so.
    EXPECT_EQ(p[3], 255);
}

TEST(ImageCodec, BrokenInputFailsWithAReason) {
    const std::string jpeg = Fixture("solid.jpg");
    // The png flag picks the decoder, not the format of the bytes; that is how each decoder also
    // gets the other's format.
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
        // Fresh for each case, so a message left by an earlier failure cannot satisfy the check
        // for a reason.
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

// PNG stores integers most significant byte first: 16384 is 0x00004000 and is appended as 00 00 40
// 00.
void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

// One PNG chunk with its CRC.
std::string Chunk(const char* type, const std::string& body) {
    // The checksum covers the type and the body but not the length, so these two are joined first
    // and the length is written separately.
    std::string typed = std::string(type, 4) + body;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : typed) {
        crc ^= ch;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    std::string out;
    // Counts the body alone; an empty IEND therefore has length 0 but still gets a type and a CRC.
    PutBigEndian(out, uint32_t(body.size()));
    out += typed;
    PutBigEndian(out, ~crc);
    return out;
}

// A well-formed RGBA header claiming the sides, followed by a few bytes of image data.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string ihdr;
    PutBigEndian(ihdr, width);
    PutBigEndian(ihdr, height);
    // Bit depth 8, colour type 6 (RGBA), then default compression and filter and no interlacing.
    // The explicit length is needed because the literal contains zeros, at which a plain C string
    // would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10)) + Chunk("IEND", "");
}

TEST(ImageCodec, HeaderClaimingHugeSidesIsTooLargeBeforeAnyPixelIsAllocated) {
    // Decoded as claimed, this small file would take 1 GiB.
    const std::string png = PngClaiming(16384, 16384);
    QVX::SDecodedImage image;
    std::string error;
    EXPECT_FALSE(QVX::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image, error));
    EXPECT_NE(error.find("image too large"), std::string::npos) << error;
    EXPECT_TRUE(image.bgra.empty());
    // The two headers hit different limits. 16384 x 16384 keeps each side within the bound, so its
    // total size must be what is refused; 20000 x 1 needs only 80,000 bytes but one side is too
    // long.
    const std::string wider = PngClaiming(20000, 1);
    EXPECT_FALSE(QVX::DecodePng(reinterpret_cast<const uint8_t*>(wider.data()), wider.size(), image, error));
    EXPECT_NE(error.find("image too large (20000x1; sides up to 16384"), std::string::npos) << error;
}

TEST(ImageCodec, SidesAboveTheLargestTextureAreTooLarge) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(QVX::EncodePngRGBA(100, 10, std::vector<uint8_t>(100 * 10 * 4, 7).data(), png));
    const std::string jpeg = Fixture("solid.jpg");  // 16 x 8
    const auto* jpegData = reinterpret_cast<const uint8_t*>(jpeg.data());
    QVX::SDecodedImage image;
    std::string error;
    // The limit is inclusive: a width of 100 passes at 100 and fails at 99.
    EXPECT_TRUE(QVX::DecodeImage(png.data(), png.size(), image, error, 100)) << error;
    EXPECT_FALSE(QVX::DecodeImage(png.data(), png.size(), image, error, 99));
    EXPECT_EQ(error, "image too large (100x10; sides up to 99 here)");
    // The image still held the pixels of the successful decode above, so a refusal has to clear it
    // as well as leave it unfilled.
    EXPECT_TRUE(image.bgra.empty());
    EXPECT_TRUE(QVX::DecodeImage(jpegData, jpeg.size(), image, error, 16)) << error;
    EXPECT_FALSE(QVX::DecodeImage(jpegData, jpeg.size(), image, error, 15));
    // An exact match on a reused string: the message must replace the earlier one, not be appended
    // to it.
    EXPECT_EQ(error, "image too large (16x8; sides up to 15 here)");
}

TEST(ImageCodec, JpegCutInsideItsScanFails) {
    const std::string jpeg = Fixture("solid.jpg");
    // FF DA is the JPEG marker that opens a scan.
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // The two bytes after the marker hold the segment length, high byte first, counting themselves
    // but not the marker. A length of 00 0C puts the first compressed byte at scan + 2 + 12. The
    // uint8_t casts keep a signed char from turning negative.
    const size_t data = scan + 2 + (size_t(uint8_t(jpeg[scan + 2])) << 8 | uint8_t(jpeg[scan + 3]));
    // Cut at the start of the scan, inside it, and inside it with the end marker put back.
    for (const std::string& cut :
         {jpeg.substr(0, data), jpeg.substr(0, data + 1), jpeg.substr(0, data + 1) + "\xFF\xD9"}) {
        QVX::SDecodedImage image;
        std::string error;
        EXPECT_FALSE(QVX::DecodeJpeg(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), image, error))
            << cut.size();
        // The same reason is wanted for all three cuts, so a restored end marker must not make the
        // missing pixels pass as a complete image.
        EXPECT_NE(error.find("image data cut short"), std::string::npos) << error;
        EXPECT_TRUE(image.bgra.empty());
    }
}

TEST(ImageCodec, EncodedPngDecodesToTheSamePixels) {
    const std::vector<uint8_t> rgba = {1, 2, 3, 4, 250, 251, 252, 253, 0, 0, 0, 0};
    std::vector<uint8_t> png;
    ASSERT_TRUE(QVX::EncodePngRGBA(3, 1, rgba.data(), png));
    QVX::SDecodedImage image;
    std::string error;
    ASSERT_TRUE(QVX::DecodeImage(png.data(), png.size(), image, error)) << error;
    // Red and blue trade places while green and alpha stay: 1, 2, 3, 4 comes back as 3, 2, 1, 4.
    // PNG is lossless, so equality is exact, even for the fully transparent pixel.
    const std::vector<uint8_t> bgra = {3, 2, 1, 4, 252, 251, 250, 253, 0, 0, 0, 0};
    EXPECT_EQ(image.bgra, bgra);
}

}  // namespace
