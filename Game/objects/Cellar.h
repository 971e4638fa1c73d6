#pragma once
#include <array>
#include <string>

#include "objects/BaseBuilding.h"

namespace QVX::stratum::ui {
class CSpriteAnimationWidget;
}

// A store that is complete from the start and makes one base resource, chosen by its
// "cellar_type", every doubled production time.
class CCellar : public CBaseBuilding {
public:
    static constexpr const char* kType = "building_cellar";
    static constexpr const char* kSkinFolder = "/buildings/market";
    static constexpr const char* kTemplatePrefix = "xml/templates/cellar/";
    static constexpr const char* kProduceSound = "common_cellar_resource";
    static constexpr float kFrameSeconds = 0.04f;
    static constexpr int kTypeCount = 5;
    // What a type outside 0 .. 4 reads as.
    static constexpr int kFallbackType = 1;

    static CCellar* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    void SaveToNode(pugi::xml_node& node) override;
    // "building_cellar_" and the resource word of the type.
    std::string GetDescriptionId() const override;
    void OnAddedToParent() override;
    void Produce() override;
    bool TakeProduct(bool force) override;

    // Editor keys: the next or previous type, wrapping, with its template.
    void NextType();
    void PrevType();

    int GetCellarType() const { return m_cellarType; }
    // "food" .. "gold"; "wood" for a value outside 0 .. 4.
    static const char* TypeWord(int type);
    static std::string TemplatePath(int type);
    // The 41 frame numbers of the animation: 1 to 20, 20, 20, 19 down to 2, 1.
    static std::vector<int32_t> AnimationFrames();
    CBasePathObject* GetProduct(int type) const;
    CBasePathObject* GetCurrentProduct() const { return m_currentProduct; }
    Widget* GetTemplateWidget() const { return m_templateWidget; }
    QVX::stratum::ui::CSpriteAnimationWidget* GetAnimation() const { return m_animation; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CCellar() = default;

    void SetCellarType(int type);
    void LoadTemplate();
    // The product's taken step.
    void OnProductTaken();

    int m_cellarType = 0;
    QVX::stratum::ui::CSpriteAnimationWidget* m_animation = nullptr;
    std::array<CBasePathObject*, kTypeCount> m_products{};
    CBasePathObject* m_currentProduct = nullptr;
    Widget* m_templateWidget = nullptr;
};
