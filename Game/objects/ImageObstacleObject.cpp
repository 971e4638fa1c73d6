/*
 * Builds the look of a flat obstacle from its row: a path getter gives an empty string when the
 * row names no image, and BuildImages then creates no widget for it.
 */
#include "objects/ImageObstacleObject.h"

#include "ui/ImageWidget.h"

using QVX::stratum::ui::CImageWidget;

std::string CImageObstacleObject::GetMainImagePath() const {
    return GetRow().mainImage ? ObstacleSkinPath(GetRow().mainImage, GetSkin()) : std::string();
}

std::string CImageObstacleObject::GetSecondImagePath() const {
    return GetRow().secondImage ? ObstacleSkinPath(GetRow().secondImage, GetSkin()) : std::string();
}

void CImageObstacleObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    BuildImages();
    AddEffect();
    ApplyCascade();
}

void CImageObstacleObject::BuildImages() {
    const std::string main = GetMainImagePath();
    if (!main.empty()) {
        m_mainLook = CImageWidget::CreateWithTexture(main);
        GetObjectContainer()->AddChild(m_mainLook);
    }
    const std::string second = GetSecondImagePath();
    if (!second.empty()) {
        m_secondLook = CImageWidget::CreateWithTexture(second);
        GetObjectContainer()->AddChild(m_secondLook);
        HideTransparent(m_secondLook);
    }
}

// Walks over the addresses of both members, so the loop can null each pointer after freeing its
// widget. A look that was never built is skipped, and a second call does nothing.
void CImageObstacleObject::RemoveImages() {
    for (Widget** look : {&m_mainLook, &m_secondLook}) {
        if (!*look) continue;
        GetObjectContainer()->RemoveChild(*look);
        (*look)->Destroy();
        *look = nullptr;
    }
}
