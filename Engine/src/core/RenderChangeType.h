#pragma once

namespace QVX {

// The render-change notice: 0 just before the render device is created or reset, 1 right after.
enum RenderChangeType : int { RENDER_CHANGE_BEFORE = 0, RENDER_CHANGE_AFTER = 1 };

}  // namespace QVX
