/*
 * Decodes PNG bytes in memory into tightly packed BGRA pixels and encodes RGBA pixels back into
 * PNG bytes, both through libpng. Decoding checks the signature, reads the header, refuses sizes
 * the data cannot support, then sets up transforms that bring the various colour types to four
 * bytes per pixel. Errors inside libpng do not return: they jump back to the setjmp in the calling
 * function, which destroys the libpng structs and returns false. The output image is filled only
 * once the whole stream has been read, so a failed decode leaves it empty.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/ImageCodec.h"

namespace QVX {

namespace {

// One object serves libpng twice: as the error pointer it carries the message out, as the I/O
// pointer it is the read cursor.
struct SReadState {
    const uint8_t* data;
    size_t size;
    size_t pos;
    std::string* error;
};

// libpng requires that its error handler never return, hence the jump. The encoder registers a
// null pointer here, so there the message is dropped and only the failure is reported.
void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<SReadState*>(png_get_error_ptr(png));
    if (state && state->error) *state->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromBuffer(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<SReadState*>(png_get_io_ptr(png));
    // pos starts at 8 in a buffer of at least 8 bytes and never passes size, so the subtraction
    // cannot wrap; comparing this way also avoids overflow in pos + length.
    if (length > state->size - state->pos) png_error(png, "unexpected end of data");
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

// A deflate stream inflates to at most 1032 times its size (a 258-byte match in two bits).
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t ReadBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The bytes the IDAT chunks hold, from the chunk headers alone.
uint64_t ImageDataBytes(const uint8_t* data, size_t size) {
    uint64_t total = 0;
    // Each chunk costs 12 bytes besides its data: length, type and checksum. The walk starts after
    // the signature, so a 13-byte IHDR moves it from 8 to 33. A length larger than the room left
    // ends the walk, which keeps at within size.
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = ReadBigEndian(data + at);
        const size_t room = size - at - 12;
        // A truncated IDAT counts only the bytes really present, not what its header claims.
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) total += length < room ? length : room;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0 || length > room) break;
        at += 12 + size_t(length);
    }
    return total;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error, int maxSide) {
    out = SDecodedImage{};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file (bad signature)";
        return false;
    }
    SReadState state{data, size, 8, &error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so a longjmp cannot leave them indeterminate.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    std::string sides;
    // Reached with zero on the first pass and again with nonzero after a libpng error, so this
    // branch is the common cleanup for both a missing info struct and a failure further down.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (error.empty()) error = "libpng error";
        return false;
    }
    png_set_read_fn(png, &state, ReadFromBuffer);
    // These 8 bytes were already checked and skipped by starting pos at 8; both must agree.
    png_set_sig_bytes(png, 8);
    // The sides are checked below, against the device, with a message that says so.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);

    // The header alone must not decide the allocation: the sides must fit a texture and the
    // compressed data must be able to hold that many rows.
    const auto refuse = [&](const std::string& why) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = why;
        return false;
    };
    const png_uint_32 fileWidth = png_get_image_width(png, info);
    const png_uint_32 fileHeight = png_get_image_height(png, info);
    sides = std::to_string(fileWidth) + "x" + std::to_string(fileHeight);
    if (fileWidth > png_uint_32(maxSide) || fileHeight > png_uint_32(maxSide))
        return refuse("image too large (" + sides + "; sides up to " + std::to_string(maxSide) + " here)");
    // Uses the file's own depth and channels, before any transform: ten 1-bit grey pixels are 10
    // bits, rounded up to 2 bytes a row.
    const uint64_t rowBits = uint64_t(fileWidth) * png_get_bit_depth(png, info) * png_get_channels(png, info);
    const uint64_t imageBytes = (rowBits + 7) / 8 * fileHeight;
    const uint64_t packedBytes = ImageDataBytes(data, size);
    // A 4096x4096 RGBA image at 8 bits is 67108864 bytes; divided by 1032 that is 65027, so fewer
    // than 65026 bytes of IDAT data is refused before any pixel memory is taken.
    if (imageBytes / kMaxInflateRatio > packedBytes + 1)
        return refuse("image too large for its data (" + sides + " from " + std::to_string(packedBytes) +
                      " bytes of image data)");

    // Kept from before the transforms, because png_read_update_info rewrites the info to describe
    // the output format.
    const png_byte colorType = png_get_color_type(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_packing(png);
    png_set_bgr(png);
    // Adds an opaque fourth byte only to rows without alpha; real alpha from the file or from tRNS
    // is left alone.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected pixel layout");
    try {
        pixels.resize(size_t(width) * size_t(height) * 4);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return refuse("image too large (" + sides + "; out of memory)");
    }
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to IEND, so a file cut off after its last pixel row still fails as a whole.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    out.width = int(width);
    out.height = int(height);
    // Tells whether the file could carry transparency, not whether some pixel is transparent.
    out.hadAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    out.bgra = std::move(pixels);
    return true;
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

// Expects rows packed at width * 4 bytes, top row first; on failure out is left empty.
bool EncodePngRGBA(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || !rgba) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < height; ++y) rows[size_t(y)] = const_cast<png_bytep>(rgba + size_t(y) * size_t(width) * 4);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> bytes;
    if (!EncodePngRGBA(width, height, rgba, bytes)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered and may fail even when fwrite succeeded, so both
    // results count. It is called first so that the file is closed in either case.
    return std::fclose(f) == 0 && ok;
}

// The leading bytes choose the decoder, so a file's extension has no influence.
bool DecodeImage(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error, int maxSide) {
    if (data && size >= 8 && png_sig_cmp(data, 0, 8) == 0) return DecodePng(data, size, out, error, maxSide);
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out, error, maxSide);
    out = SDecodedImage{};
    error = "unknown image format";
    return false;
}

}  // namespace QVX
