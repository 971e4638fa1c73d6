/*
 * Chooses a bridge's broken and repaired images by a type number that names their folder. Loading
 * reads the type count, then the type, and only then lets the base load the visuals. Finished work
 * queues a fade between the two looks, and the editor's steps change the type and rebuild the
 * images in place.
 */
#include "objects/BridgeObject.h"

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"

namespace helpers = QVX::stratum::helpers;

CBridgeObject* CBridgeObject::Create() { return CreateWidget<CBridgeObject>(); }

int CBridgeObject::ReadTypeCount() {
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    if (!config || !config->HasInt(kCountKey)) {
        QVX::GetLog().WriteError(std::string("bridge: no \"") + kCountKey + "\" in the configuration; one type is used");
        return 1;
    }
    // Stays 1 if GetInt leaves it untouched. Every path returns at least 1, so the count less one
    // is never a negative type.
    int count = 1;
    config->GetInt(kCountKey, count);
    if (count >= 1) return count;
    QVX::GetLog().WriteError(std::string("bridge: \"") + kCountKey + "\" " + std::to_string(count) +
                             " is below 1; one type is used");
    return 1;
}

void CBridgeObject::LoadVisuals(const pugi::xml_node& node) {
    // The count must come first, because ReadBridgeType takes it as an argument.
    m_typeCount = ReadTypeCount();
    m_type = ReadBridgeType(node, m_typeCount, GetResourceId());
    CImageObstacleObject::LoadVisuals(node);
}

void CBridgeObject::SaveToNode(pugi::xml_node& node) {
    CImageObstacleObject::SaveToNode(node);
    node.append_attribute("bridge_type") = std::to_string(m_type).c_str();
}

std::string CBridgeObject::GetDescriptionId() const { return "obstacle_bridge_" + std::to_string(m_type); }

std::string CBridgeObject::GetMainImagePath() const {
    return "images/elements/common/bridge/" + std::to_string(m_type) + "/broken.png";
}

std::string CBridgeObject::GetSecondImagePath() const {
    return "images/elements/common/bridge/" + std::to_string(m_type) + "/repaired.png";
}

void CBridgeObject::OnWorkDone() {
    CImageObstacleObject::OnWorkDone();
    auto* queue = helpers::CActionQueue::Create();
    // Each fade is queued only if its image exists, so one missing look does not stop the other.
    if (Widget* broken = GetMainLook()) queue->AddAction(new helpers::CHideAction(0.5f, broken, 19, 0.2f));
    if (Widget* repaired = GetSecondLook()) queue->AddAction(new helpers::CShowAction(0.5f, repaired, 19, 0.0f));
    AddChild(queue);
}

void CBridgeObject::SetType(int type) {
    // The type is set before the rebuild because both image paths are made from it.
    m_type = type;
    RemoveImages();
    BuildImages();
}

// With three types 2 goes to 0; a type beyond the count also goes to 0.
void CBridgeObject::NextType() { SetType(m_type + 1 >= m_typeCount ? 0 : m_type + 1); }

void CBridgeObject::PrevType() { SetType(m_type <= 0 ? m_typeCount - 1 : m_type - 1); }
