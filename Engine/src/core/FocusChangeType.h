#pragma once

namespace QVX {

// The focus-change notice: 1 focus lost, 0 focus gained.
enum FocusChangeType : int { FOCUS_GAINED = 0, FOCUS_LOST = 1 };

}  // namespace QVX
