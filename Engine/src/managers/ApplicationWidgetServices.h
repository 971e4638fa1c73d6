#pragma once

#include "ui/WidgetServices.h"

namespace QVX {
class CGameApplication;
}

namespace QVX::stratum::managers {

// Widgets' view of the running application: its requested canvas size and its renderer.
class CApplicationWidgetServices final : public ui::IWidgetServices {
public:
    explicit CApplicationWidgetServices(CGameApplication& app) : m_app(app) {}

    Vector GetRequestedSize() const override;
    void DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) override;

private:
    CGameApplication& m_app;
};

}  // namespace QVX::stratum::managers
