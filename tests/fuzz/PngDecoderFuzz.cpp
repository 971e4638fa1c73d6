/*
 * Feeds arbitrary bytes to the PNG decoder and traps if an accepted image's buffer isn't four
 * bytes per pixel.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVX::SDecodedImage image;
    std::string error;
    if (QVX::DecodePng(data, size, image, error) && image.bgra.size() != size_t(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
