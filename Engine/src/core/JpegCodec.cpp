#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "core/ImageCodec.h"

namespace QVX {

namespace {

// The library's default error handler exits the process; this one jumps back to the decoder.
struct SJpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 32];  // room for a few words around the library's text
};

void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<SJpegError*>(cinfo->err);
    // Over the memory bound set below, the library asks for a backing store it does not have.
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(err->message, sizeof(err->message), "image too large for its data");
    else
        (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are quiet, but image data that ends early (at the end of the file or at a marker)
// is a failure: the library would fill the missing rows with grey and report success.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0 || (cinfo->err->msg_code != JWRN_JPEG_EOF && cinfo->err->msg_code != JWRN_HIT_MARKER)) return;
    auto* err = reinterpret_cast<SJpegError*>(cinfo->err);
    char reason[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, reason);
    std::snprintf(err->message, sizeof(err->message), "image data cut short (%s)", reason);
    std::longjmp(err->jump, 1);
}

// Rows are added as they are decoded, so a header alone never gets the whole picture.
bool GrowTo(std::vector<uint8_t>& pixels, size_t needed, size_t total) {
    if (pixels.size() >= needed) return true;
    try {
        pixels.resize(std::min(total, std::max(needed, pixels.size() * 2)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, SDecodedImage& out, std::string& error, int maxSide) {
    out = SDecodedImage{};
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        error = "not a JPEG file (bad signature)";
        return false;
    }
    jpeg_decompress_struct cinfo;
    SJpegError err;
    err.message[0] = 0;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnJpegError;
    err.base.emit_message = OnJpegMessage;
    std::vector<uint8_t> pixels;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = err.message[0] ? err.message : "libjpeg error";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > unsigned(maxSide) || cinfo.image_height > unsigned(maxSide)) {
        jpeg_destroy_decompress(&cinfo);
        error = "image too large (" + std::to_string(cinfo.image_width) + "x" + std::to_string(cinfo.image_height) +
                "; sides up to " + std::to_string(maxSide) + " here)";
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        error = "CMYK JPEG images are not supported";
        return false;
    }
    // A progressive file keeps every coefficient (128 bytes an 8x8 block) until its last scan,
    // and each block costs its data at least one bit: more than this is a header's claim alone.
    if (cinfo.progressive_mode)
        cinfo.mem->max_memory_to_use = std::max(64L << 20, long(std::min<size_t>(size, size_t(1) << 40) * 2048));
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 4;
    const size_t total = stride * cinfo.output_height;
    while (cinfo.output_scanline < cinfo.output_height) {
        if (!GrowTo(pixels, stride * (cinfo.output_scanline + 1), total)) {
            error = "image too large (" + std::to_string(cinfo.output_width) + "x" +
                    std::to_string(cinfo.output_height) + "; out of memory)";
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    // JCS_EXT_BGRA leaves the fourth byte at 0xFF.
    out.hadAlpha = false;
    out.bgra = std::move(pixels);
    return true;
}

}  // namespace QVX
