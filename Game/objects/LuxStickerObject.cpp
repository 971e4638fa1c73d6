/*
 * Shows a sticker that is recorded in the profile only once its animation has played. LoadVisuals
 * reads the id and builds the animation with a frame callback; OnClick starts it, and the callback
 * runs Record, which stores the id and hides the object.
 */
#include "objects/LuxStickerObject.h"

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameProfile.h"
#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"

using QVX::stratum::ui::CSpriteAnimationWidget;

CLuxStickerObject* CLuxStickerObject::Create() { return CreateWidget<CLuxStickerObject>(); }

void CLuxStickerObject::LoadVisuals(const pugi::xml_node& node) {
    SetResourceId("lux_sticker");
    UpdateRequirements();
    m_stickerId = node.attribute(kIdAttribute).value();
    SetInitScript(std::string());
    SetShowInfoPanel(false);
    m_recorded = false;
    IGameProfile* profile = IGameProfile::GetCurrent();
    const bool found = profile && profile->IsStickerFound(m_stickerId);
    // A found sticker, or one with "lux" off, gets no animation and no touch, unless the editor is
    // open. m_animation then stays null, which OnClick checks.
    if ((found || !ConfigBool("lux")) && !IsEditorOpen()) {
        SetCatchTouch(false);
        return;
    }
    m_animation = CSpriteAnimationWidget::Create();
    m_animation->InitAnimation(kFrameTime, kAnimation, kFrameCount, QVX::stratum::ui::AnimationType_ForwardOnce, 1);
    m_animation->SetFrameCallback(kLastFrame, [this] { Record(); });
    GetObjectContainer()->AddChild(m_animation);
}

void CLuxStickerObject::SaveToNode(pugi::xml_node& node) {
    node.append_attribute(kIdAttribute) = m_stickerId.c_str();
    SetInitScript(std::string());
    CBasePathObject::SaveToNode(node);
}

void CLuxStickerObject::OnClick() {
    if (m_animation) m_animation->Play();
    SetCatchTouch(false);
}

void CLuxStickerObject::Record() {
    // Lets the profile entry and the hiding happen once per load, however often the frame callback
    // fires.
    if (m_recorded) return;
    m_recorded = true;
    if (IGameProfile* profile = IGameProfile::GetCurrent())
        profile->AddFoundSticker(m_stickerId);
    else
        QVX::SEngineServices::ReportMissing("game profile", "sticker '" + m_stickerId + "' not recorded");
    HideResource(this);
}
