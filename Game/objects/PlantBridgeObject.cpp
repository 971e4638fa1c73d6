/*
 * Shows a bridge from one of several XML templates and plays its growing animation when work
 * starts. LoadVisuals reads the type and makes a holder widget, LoadTemplate fills the holder and
 * finds the two looks in it, and NextType refills the same holder. A template that lacks a look is
 * reported and the object goes on without it.
 */
#include "objects/PlantBridgeObject.h"

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/SpriteAnimationWidget.h"

using QVX::stratum::ui::CSpriteAnimationWidget;

CPlantBridgeObject* CPlantBridgeObject::Create() { return CreateWidget<CPlantBridgeObject>(); }

std::string CPlantBridgeObject::TemplatePath(int type) {
    return "xml/templates/plant_bridge/" + std::to_string(type) + ".xml";
}

CSpriteAnimationWidget* CPlantBridgeObject::GetGrowAnimation() const {
    // Null both when the look is missing and when it is another kind of widget, so callers need
    // one check.
    return dynamic_cast<CSpriteAnimationWidget*>(m_secondLook);
}

void CPlantBridgeObject::LoadVisuals(const pugi::xml_node& node) {
    m_type = ReadBridgeType(node, kTypeCount, GetResourceId());
    const bool editor = !CSceneDuskmoor::GetCurrent();
    // Clears what the container already holds, so that loading again in the editor does not stack
    // one template on another.
    if (editor) GetObjectContainer()->DestroyChildren();
    m_templateWidget = CreateWidget<Widget>();
    LoadTemplate();
    GetObjectContainer()->AddChild(m_templateWidget);
    if (editor) ShowGrown();
}

void CPlantBridgeObject::LoadTemplate() {
    const std::string path = TemplatePath(m_type);
    m_templateWidget->LoadFromXML(path);
    m_mainLook = m_templateWidget->GetChildByTag(kLookTag, true);
    m_secondLook = m_templateWidget->GetChildByTag(kGrowTag, true);
    if (!m_mainLook)
        QVX::GetLog().WriteError("plant bridge: template " + path + " has no child with tag 0; no bridge look");
    if (!m_secondLook)
        QVX::GetLog().WriteError("plant bridge: template " + path + " has no child with tag 1; nothing grows");
    else if (!GetGrowAnimation())
        QVX::GetLog().WriteError("plant bridge: tag 1 of template " + path + " is not a sprite animation; nothing grows");
}

void CPlantBridgeObject::ShowGrown() {
    if (CSpriteAnimationWidget* grow = GetGrowAnimation()) grow->SkipToEnd();
}

void CPlantBridgeObject::SaveToNode(pugi::xml_node& node) {
    CObstacleObject::SaveToNode(node);
    // Saves the type in use: a node that held "9" was read as 0 and is written back as 0.
    node.append_attribute("bridge_type") = std::to_string(m_type).c_str();
}

std::string CPlantBridgeObject::GetDescriptionId() const {
    return "obstacle_plant_bridge_" + std::to_string(m_type);
}

void CPlantBridgeObject::OnWorkStarted() {
    if (CSpriteAnimationWidget* grow = GetGrowAnimation()) {
        // Stopped first, so that an animation already run or skipped to its end starts over.
        grow->Stop();
        grow->Play();
    }
    QVX::SEngineServices::PlaySound(kGrowSound);
}

void CPlantBridgeObject::NextType() {
    // Type 4 is the last, so 4 goes to 0. LoadVisuals must have run before, as it makes the holder
    // used below.
    m_type = m_type + 1 >= kTypeCount ? 0 : m_type + 1;
    // Both looks point into the children destroyed next, so they are cleared before they can
    // dangle.
    m_mainLook = m_secondLook = nullptr;
    m_templateWidget->DestroyChildren();
    LoadTemplate();
    ShowGrown();
}
