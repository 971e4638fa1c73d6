#pragma once
#include <string>

#include "objects/ImageObstacleObject.h"

// A broken bridge: a worker repairs it and it stays as scenery. Its type picks the image folder;
// the editor cycles the types.
class CBridgeObject : public CImageObstacleObject {
public:
    static constexpr const char* kCountKey = "bridge_types_count";

    static CBridgeObject* Create();

    // The type count from the configuration, the type from the node, then the images.
    void LoadVisuals(const pugi::xml_node& node) override;
    // The base's attributes, then "bridge_type".
    void SaveToNode(pugi::xml_node& node) override;
    // "obstacle_bridge_" and the type.
    std::string GetDescriptionId() const override;
    std::string GetMainImagePath() const override;
    std::string GetSecondImagePath() const override;
    // The broken image fades out while the repaired one fades in.
    void OnWorkDone() override;

    // The next or previous type, wrapping; the images are built again.
    void NextType();
    void PrevType();
    int GetBridgeType() const { return m_type; }
    int GetBridgeTypeCount() const { return m_typeCount; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CBridgeObject() : CImageObstacleObject("obstacle_bridge") {}
    void SetType(int type);
    // The configuration's count; a missing or smaller one counts as one type (reported).
    static int ReadTypeCount();

    int m_type = 0;
    int m_typeCount = 1;
};
