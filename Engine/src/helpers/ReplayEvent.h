#pragma once
#include <cstdint>

namespace QVX::stratum::helpers {

// One recorded input record; the layout is the record file's (24 bytes, no padding).
struct SReplayEvent {
    enum Type : int32_t { MouseMove = 0, MouseUp = 1, MouseDown = 2, Wait = 3, KeyDown = 4, KeyUp = 5 };

    int32_t type = MouseMove;
    // Seconds before the next record (wait records only).
    float wait = 0.0f;
    // The mouse button, or the virtual key of a key record.
    int32_t button = 0;
    // Canvas position (move, press and release records); a key press keeps the character it
    // typed in x (0: none).
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

static_assert(sizeof(SReplayEvent) == 24, "a replay record is 24 bytes");

}  // namespace QVX::stratum::helpers
