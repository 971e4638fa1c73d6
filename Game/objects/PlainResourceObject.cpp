#include "objects/PlainResourceObject.h"

#include "ui/ImageWidget.h"

using QVX::stratum::ui::CImageWidget;

std::string CPlainResourceObject::GetImagePath() const {
    return "images/elements/" + (m_dayOnly ? std::string("day") : GetSkin()) + "/resources/" + m_imageFile;
}

void CPlainResourceObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    m_image = CImageWidget::CreateWithTexture(GetImagePath());
    GetObjectContainer()->AddChild(m_image);
}

// The take order (kind 0 for a worker) joins with the order queue.
void CPlainResourceObject::OnClick() {}

void CPlainResourceObject::OnWorkDone() { HideResource(this); }
