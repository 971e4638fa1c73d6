/*
 * Connects the widget library to the running application. The constructor collects pointers to the
 * application's resources and installs both that record and this object through static setters;
 * later service calls are forwarded to the application. Only a reference and raw pointers are
 * kept, so the application must outlive this object.
 */
#include "managers/ApplicationWidgetServices.h"

#include "core/GameApplication.h"

namespace QVX::stratum::managers {

CApplicationWidgetServices::CApplicationWidgetServices(CGameApplication& app) : m_app(app) {
    m_resources.cache = app.GetResources();
    m_resources.editions = &app.GetEditionMap();
    m_resources.strings = &app.GetStrings();
    m_resources.textures = &app.GetTextures();
    m_resources.render = &app.GetRender();
    ui::IWidgetServices::Set(this);
    ui::SWidgetResources::Set(&m_resources);
}

CApplicationWidgetServices::~CApplicationWidgetServices() {
    // Withdraws only what is still its own, so an instance installed later stays in place.
    if (ui::IWidgetServices::Get() == this) ui::IWidgetServices::Set(nullptr);
    if (&ui::SWidgetResources::Get() == &m_resources) ui::SWidgetResources::Set(nullptr);
}

Vector CApplicationWidgetServices::GetRequestedSize() const { return m_app.GetRequestedSize(); }

void CApplicationWidgetServices::DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) {
    m_app.GetRender().DrawLine(width, x1, y1, x2, y2, Color(color));
}

CFontManager* CApplicationWidgetServices::GetFonts() { return &m_app.GetFonts(); }

CLocalization* CApplicationWidgetServices::GetStrings() { return &m_app.GetStrings(); }

void CApplicationWidgetServices::PlaySound(const std::string& name) { m_app.GetSound().Play(name); }

}  // namespace QVX::stratum::managers
