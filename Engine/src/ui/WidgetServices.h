#pragma once
#include <cstdint>

#include "core/Vector.h"

namespace QVX::stratum::ui {

// What the widget tree needs from the application and the renderer. The application
// installs one at start-up; without one, the requested size is (0, 0) and lines are not drawn.
class IWidgetServices {
public:
    virtual ~IWidgetServices() = default;

    // The application's requested size: the logical canvas once the viewport is set.
    virtual Vector GetRequestedSize() const = 0;
    // An untextured band around the segment, twice the width wide, in normal blending.
    virtual void DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) = 0;

    // Not owned; null removes the provider.
    static void Set(IWidgetServices* services);
    static IWidgetServices* Get();
};

}  // namespace QVX::stratum::ui
