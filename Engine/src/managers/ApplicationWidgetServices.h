#pragma once

#include "ui/WidgetServices.h"

namespace QVX {
class CGameApplication;
}

namespace QVX::stratum::managers {

// Widgets' view of the running application: its requested canvas size, its renderer, fonts,
// string table and sound manager.
class CApplicationWidgetServices final : public ui::IWidgetServices {
public:
    explicit CApplicationWidgetServices(CGameApplication& app) : m_app(app) {}

    Vector GetRequestedSize() const override;
    void DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) override;
    CFontManager* GetFonts() override;
    CLocalization* GetStrings() override;
    void PlaySound(const std::string& name) override;

private:
    CGameApplication& m_app;
};

}  // namespace QVX::stratum::managers
