#pragma once

#include "ui/WidgetResources.h"
#include "ui/WidgetServices.h"

namespace QVX {
class CGameApplication;
}

namespace QVX::stratum::managers {

// Widgets' view of the running application: its canvas size, renderer, cache, edition remap,
// strings, textures, fonts and sound manager. Installed for the widget tree while it lives,
// removed when it goes.
class CApplicationWidgetServices final : public ui::IWidgetServices {
public:
    explicit CApplicationWidgetServices(CGameApplication& app);
    ~CApplicationWidgetServices() override;
    CApplicationWidgetServices(const CApplicationWidgetServices&) = delete;
    CApplicationWidgetServices& operator=(const CApplicationWidgetServices&) = delete;

    Vector GetRequestedSize() const override;
    void DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) override;
    CFontManager* GetFonts() override;
    CLocalization* GetStrings() override;
    void PlaySound(const std::string& name) override;

private:
    CGameApplication& m_app;
    ui::SWidgetResources m_resources;
};

}  // namespace QVX::stratum::managers
