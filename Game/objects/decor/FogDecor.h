#pragma once
#include <string>

#include "core/Color.h"
#include "objects/decor/SwayingQuadDecor.h"

// A bank of fog that drifts and breathes: its top vertices drift and all four fade in and out
// around the fog's own alpha.
class CFogDecor : public CSwayingQuadDecor {
public:
    static constexpr const char* kTypeName = "decor_fog";
    static constexpr float kPictureScale = 2.0f;

    static CFogDecor* Create();

    // Type 0 and a random phase from 0 to 10 seconds.
    void Init() override;
    // "fog": the picture number; the base colour is the fog's own colour after parsing.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    QVX::Color GetBaseColor() const { return m_baseColor; }
    static std::string PicturePath(int type) { return "images/misc/fog/" + std::to_string(type) + ".png"; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CFogDecor() : CSwayingQuadDecor("fog") {}
    ~CFogDecor() override;

private:
    QVX::Color m_baseColor;
};
