/*
 * Shows a one-level building through two stacked images and cross-fades them when its level
 * changes. LoadVisuals makes both images; SetLevel puts the new picture on the second one and
 * queues the fade, and SwapPictures then hands the picture back to the main image.
 */
#include "objects/HouseBuilding.h"

#include "core/EngineServices.h"
#include "gameplay/GameProfile.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "objects/HomeBuildingLooks.h"
#include "ui/ImageWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::helpers::CHideAction;
using QVX::stratum::helpers::CShowAction;
using QVX::stratum::ui::CImageWidget;

std::string CHouseBuilding::Picture(int level) const { return HomeLevelPicture(GetSkin(), m_folder + "/level_", level); }

void CHouseBuilding::LoadVisuals(const pugi::xml_node& node) {
    CBaseBuilding::LoadVisuals(node);
    SetMaxLevel(1);
    // The skin has to be settled before the images are made, since Picture builds its path from
    // GetSkin.
    SetSkin(HomeBuildingSkin(GetSkin(), m_folder));
    m_mainImage = CImageWidget::CreateWithTexture(Picture(GetLevel()));
    m_secondImage = CImageWidget::CreateWithTexture(Picture(GetLevel()));
    m_secondImage->SetVisible(false);
    GetObjectContainer()->AddChild(m_mainImage);
    GetObjectContainer()->AddChild(m_secondImage);
    SetBuildingKind(m_kind);
}

void CHouseBuilding::OnAddedToParent() {
    if (IsEditorOpen()) return;
    CBaseBuilding::OnAddedToParent();
}

void CHouseBuilding::SetLevel(int level, bool lowered) {
    // The base gets false whatever the caller passed; the real flag goes on to OnLevelStored.
    CBaseBuilding::SetLevel(level, false);
    OnLevelStored(level, lowered);
    // Before LoadVisuals there are no images, and the level then changes without a fade.
    if (m_secondImage && m_mainImage) {
        m_secondImage->SetTexture(Picture(level));
        // White with alpha 0, so the image is made visible without showing before its fade begins.
        m_secondImage->SetColor(QVX::Color(0x00FFFFFFu), false);
        m_secondImage->SetVisible(true);
        CActionQueue* queue = CActionQueue::Create();
        queue->AddAction(new CShowAction(0.4f, m_secondImage, 0, 0.15f));
        queue->AddAction(new CHideAction(0.25f, m_mainImage, 0, 0.3f));
        queue->AddAction(new CCallbackAction([this] { SwapPictures(); }));
        AddChild(queue);
    }
    UpdateRequirements();
    UpdateReadyMarks(true);
    QVX::SEngineServices::PlaySound("game_build_complete");
    if (const char* sound = CompletionSound()) QVX::SEngineServices::PlaySound(sound);
    if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_17", 1);
}

void CHouseBuilding::SwapPictures() {
    // Reads the level at the end of the fade, so a level changed meanwhile is the one shown. The
    // main image is opaque again and the second hidden, ready for the next change.
    m_mainImage->SetTexture(Picture(GetLevel()));
    m_mainImage->SetColor(QVX::Color(0xFFFFFFFFu), false);
    m_mainImage->SetVisible(true);
    m_secondImage->SetVisible(false);
}
