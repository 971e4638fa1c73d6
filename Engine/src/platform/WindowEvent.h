#pragma once
#include <cstdint>
#include <string>

namespace QVX::platform {

// One window message in the engine's terms: Windows virtual-key numbers, buttons 0 (left)
// and 2 (right), wheel deltas of 120 a notch, typed text as the UTF-8 the system gave.
struct SWindowEvent {
    enum class Kind {
        None,
        Close,
        KeyDown,            // key, typedText (empty when the key types nothing)
        KeyUp,              // key
        MouseMove,          // x, y in window pixels
        ButtonDown,         // button
        ButtonUp,           // button
        Wheel,              // wheelDelta
        FocusLost,
        FocusGained,
        Maximized,
        Resized,            // x, y: the new client size
        ToggleFullscreen,   // Alt+Enter
        DisplayChanged,
        RaiseRequest,       // a second start asked this window to come forward
    };

    Kind kind = Kind::None;
    int key = 0;
    std::string typedText;
    int x = 0;
    int y = 0;
    int button = 0;
    int wheelDelta = 0;
};

}  // namespace QVX::platform
