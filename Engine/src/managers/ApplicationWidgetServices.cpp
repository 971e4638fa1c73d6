#include "managers/ApplicationWidgetServices.h"

#include "core/GameApplication.h"

namespace QVX::stratum::managers {

Vector CApplicationWidgetServices::GetRequestedSize() const { return m_app.GetRequestedSize(); }

void CApplicationWidgetServices::DrawLine(float width, float x1, float y1, float x2, float y2, uint32_t color) {
    m_app.GetRender().DrawLine(width, x1, y1, x2, y2, Color(color));
}

}  // namespace QVX::stratum::managers
