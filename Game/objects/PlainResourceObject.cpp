/*
 * Gives resource piles their image, their take order and their ending; a subclass supplies only a
 * file name and whether it is day-only.
 */
#include "objects/PlainResourceObject.h"

#include "gameplay/GameActionManager.h"
#include "ui/ImageWidget.h"

using QVX::stratum::ui::CImageWidget;

std::string CPlainResourceObject::GetImagePath() const {
    // A day-only "sand.png" gives "images/elements/day/resources/sand.png" under any skin.
    return "images/elements/" + (m_dayOnly ? std::string("day") : GetSkin()) + "/resources/" + m_imageFile;
}

void CPlainResourceObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    // Nothing is read from the node: the image depends only on the class and the skin.
    m_image = CImageWidget::CreateWithTexture(GetImagePath());
    GetObjectContainer()->AddChild(m_image);
}

// A worker takes the pile home.
void CPlainResourceObject::OnClick() {
    CGameActionManager::GetInstance()->AddAction(this, kTakeResourceKind, CGameActionManager::Performer_Worker);
}

void CPlainResourceObject::OnWorkDone() { HideResource(this); }
