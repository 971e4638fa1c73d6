/*
 * Shows a collectable item and records it in the current profile on a click. LoadVisuals reads the
 * id and decides between a clickable image and an object without look or touch; OnClick stores
 * that same id, then hides the object and stops further clicks.
 */
#include "objects/LuxCollectionObject.h"

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameProfile.h"
#include "ui/ImageWidget.h"

using QVX::stratum::ui::CImageWidget;

CLuxCollectionObject* CLuxCollectionObject::Create() { return CreateWidget<CLuxCollectionObject>(); }

std::string CLuxCollectionObject::GetImagePath() const { return "images/elements/lux/collection_" + GetSkin() + ".png"; }

void CLuxCollectionObject::LoadVisuals(const pugi::xml_node& node) {
    SetResourceId("lux_collection");
    UpdateRequirements();
    m_collectionId = node.attribute(kIdAttribute).value();
    SetInitScript(std::string());
    SetShowInfoPanel(false);
    IGameProfile* profile = IGameProfile::GetCurrent();
    const bool found = profile && profile->IsCollectionItemFound(m_collectionId);
    // The editor shows the item even when it is found or "lux" is off, so it can still be edited.
    // Without a profile it counts as not found.
    if ((!found && ConfigBool("lux")) || IsEditorOpen()) {
        m_image = CImageWidget::CreateWithTexture(GetImagePath());
        GetObjectContainer()->AddChild(m_image);
    } else {
        SetCatchTouch(false);
    }
}

void CLuxCollectionObject::SaveToNode(pugi::xml_node& node) {
    node.append_attribute(kIdAttribute) = m_collectionId.c_str();
    SetInitScript(std::string());
    CBasePathObject::SaveToNode(node);
}

void CLuxCollectionObject::OnClick() {
    if (IGameProfile* profile = IGameProfile::GetCurrent())
        profile->AddFoundCollectionItem(m_collectionId);
    else
        QVX::SEngineServices::ReportMissing("game profile", "collection item '" + m_collectionId + "' not recorded");
    HideResource(this);
    SetCatchTouch(false);
}
