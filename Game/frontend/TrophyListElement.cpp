/*
 * Holds the widgets and data of one row with two trophies. Init loads the layout and the picture
 * paths, then FindSide collects each block's widgets into an SSide; the left and right setters
 * pass their side to shared helpers. Names and picture paths have to be set before a side is
 * opened or closed, because only that step puts a picture up. A widget the layout lacks stays null
 * and is skipped.
 */
#include "frontend/TrophyListElement.h"

#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/LayoutValues.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

CTrophyListElement* CTrophyListElement::Create() { return CreateWidget<CTrophyListElement>(); }

void CTrophyListElement::Init() {
    LoadFromXML(kLayout);
    QVX::CValuesStore values;
    // If the values can't be loaded, the three paths stay as they were, which is empty on a first
    // Init.
    if (LoadLayoutValues(kLayout, values, "the trophy list's backs and closed picture are not read")) {
        values.GetString(kOpenBackKey, m_openBack);
        values.GetString(kClosedBackKey, m_closedBack);
        values.GetString(kClosedTrophyKey, m_closedTrophy);
    }
    // A fresh SSide also drops ids and picture paths, so a repeated Init keeps no pointer to
    // earlier widgets.
    m_left = SSide();
    m_right = SSide();
    FindSide(m_left, kLeftBlockTag, "left");
    FindSide(m_right, kRightBlockTag, "right");
}

void CTrophyListElement::FindSide(SSide& side, int blockTag, const char* sideName) {
    const std::string prefix = std::string("Trophy list, element ") + sideName + " ";
    side.block = dynamic_cast<ui::CImageWidget*>(GetChildByTag(blockTag, false));
    if (!side.block) {
        QVX::GetLog().WriteError(prefix + "back can't find");
        // The other widgets are searched inside the block, so without it they all stay null.
        return;
    }
    side.name = dynamic_cast<ui::CTextWidget*>(side.block->GetChildByTag(kNameTag, true));
    if (!side.name) QVX::GetLog().WriteError(prefix + "name can't find");
    side.description = dynamic_cast<ui::CTextWidget*>(side.block->GetChildByTag(kDescriptionTag, true));
    if (!side.description) QVX::GetLog().WriteError(prefix + "description can't find");
    side.image = dynamic_cast<ui::CImageWidget*>(side.block->GetChildByTag(kImageTag, true));
    if (!side.image) QVX::GetLog().WriteError(prefix + "trophy image can't find");
    // The badge is optional: a block of the standard edition has none.
    side.badge = side.block->GetChildByTag(kBadgeTag, true);
}

void CTrophyListElement::SetTrophy(SSide& side, const std::u16string& name, const std::u16string& description,
                                   const std::string& imagePath) {
    // Only remembered here. A side that is already open keeps its old picture until SetOpen runs
    // again.
    side.imagePath = imagePath;
    if (side.name) side.name->SetText(name);
    if (side.description) side.description->SetText(description);
}

void CTrophyListElement::SetLeftTrophy(const std::u16string& name, const std::u16string& description,
                                       const std::string& imagePath) {
    SetTrophy(m_left, name, description, imagePath);
}

void CTrophyListElement::SetRightTrophy(const std::u16string& name, const std::u16string& description,
                                        const std::string& imagePath) {
    SetTrophy(m_right, name, description, imagePath);
}

void CTrophyListElement::SetOpen(SSide& side, bool open) const {
    if (side.block) side.block->SetTexture(open ? m_openBack : m_closedBack);
    // An earned trophy without a picture of its own still shows something on its open back.
    if (side.image) side.image->SetTexture(open && !side.imagePath.empty() ? side.imagePath : m_closedTrophy);
}

void CTrophyListElement::SetLeftOpen(bool open) { SetOpen(m_left, open); }

void CTrophyListElement::SetRightOpen(bool open) { SetOpen(m_right, open); }

void CTrophyListElement::SetBadge(SSide& side, bool shown) {
    if (side.badge) side.badge->SetVisible(shown);
}

void CTrophyListElement::SetLeftBadge(bool shown) { SetBadge(m_left, shown); }

void CTrophyListElement::SetRightBadge(bool shown) { SetBadge(m_right, shown); }

// The right id is left alone; for a row of one trophy it was never set, and the window skips sides
// with an empty id.
void CTrophyListElement::HideRight() {
    if (m_right.block) m_right.block->SetVisible(false);
}
