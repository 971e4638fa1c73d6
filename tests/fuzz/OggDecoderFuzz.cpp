#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/OggDecoder.h"

// Arbitrary bytes as an OGG file read from memory: open, decode in stream-sized pieces,
// rewind and decode again. Decoding stops at a bound, since a tiny file may claim long audio.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVX::COggDecoder decoder;
    if (!decoder.Open(data, size)) return 0;
    std::vector<uint8_t> block(16000);
    for (int pass = 0; pass < 2; ++pass) {
        size_t total = 0;
        while (total < (8u << 20)) {
            const size_t got = decoder.Read(block.data(), block.size());
            total += got;
            if (got < block.size()) break;
        }
        if (!decoder.Rewind()) break;
    }
    return 0;
}
