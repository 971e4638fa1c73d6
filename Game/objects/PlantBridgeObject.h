#pragma once
#include <string>

#include "objects/ObstacleObject.h"

namespace QVX::stratum::ui {
class CSpriteAnimationWidget;
}

// A bridge the hero grows: its type picks a template holding the bridge's look (tag 0) and the
// growing animation (tag 1), which stays grown once the work is done.
class CPlantBridgeObject : public CObstacleObject {
public:
    static constexpr int kTypeCount = 5;
    static constexpr int kLookTag = 0;
    static constexpr int kGrowTag = 1;
    static constexpr const char* kGrowSound = "common_plant_bridge";

    static CPlantBridgeObject* Create();

    // The template of the node's type; the editor (no level) sees it grown.
    void LoadVisuals(const pugi::xml_node& node) override;
    void SaveToNode(pugi::xml_node& node) override;
    // "obstacle_plant_bridge_" and the type.
    std::string GetDescriptionId() const override;
    // The growing starts from its first frame.
    void OnWorkStarted() override;

    // The next template, wrapping after the last, shown grown.
    void NextType();
    int GetBridgeType() const { return m_type; }
    int GetBridgeTypeCount() const { return kTypeCount; }
    Widget* GetTemplateWidget() const { return m_templateWidget; }
    // Null when the template has no sprite animation under tag 1.
    QVX::stratum::ui::CSpriteAnimationWidget* GetGrowAnimation() const;

    static std::string TemplatePath(int type);

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CPlantBridgeObject() : CObstacleObject("obstacle_plant_bridge") {}
    // Loads the type's template into the holder and finds both looks; a missing one is reported.
    void LoadTemplate();
    void ShowGrown();

    Widget* m_templateWidget = nullptr;
    int m_type = 0;
};
