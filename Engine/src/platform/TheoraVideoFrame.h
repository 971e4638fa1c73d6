#pragma once
#include <cstdint>
#include <vector>

namespace QVX::platform {

// One decoded picture as packed RGB (three bytes a pixel, rows top to bottom, no padding).
struct TheoraVideoFrame {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // Bytes from one row to the next: width x 3.
    int stride = 0;
    // Index of the frame in the stream, from 0.
    int number = 0;
    // Seconds from the first frame at which it is shown.
    float time = 0.0f;
    // Which pass through the clip decoded it (auto restart counts up).
    int iteration = 0;
    // The stop/restart count at decoding; an older one is stale.
    int generation = 0;

    const uint8_t* GetBuffer() const { return pixels.data(); }
};

}  // namespace QVX::platform
