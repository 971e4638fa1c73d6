#pragma once
#include <cstdint>

namespace QVX::platform {

// The Windows virtual-key number of an SDL key (its keycode, with the physical scancode as
// a fallback for letters and digits on layouts whose keycodes are not Latin); 0 for a key
// the game does not know.
int VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

// The character Windows types for a key that SDL sends no text for (Backspace, Tab,
// Enter, Esc); 0 for every other key.
char16_t ControlCharacterOfKey(int virtualKey);

}  // namespace QVX::platform
