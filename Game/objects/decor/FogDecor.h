#pragma once
#include "core/Color.h"
#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"

// A bank of fog that drifts and breathes: its picture's quad is taken once at the first draw,
// then its top vertices drift and all four fade in and out around the fog's own alpha.
class CFogDecor : public IBaseDecor {
public:
    static constexpr const char* kTypeName = "decor_fog";
    static constexpr float kPictureScale = 2.0f;

    static CFogDecor* Create();

    // Type 0 and a random phase from 0 to 10 seconds.
    void Init() override;
    // "fog": the picture number; the base colour is the fog's own colour after parsing.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // Takes the quad at the first draw.
    QVX::stratum::ui::ReturnCodes Draw(QVX::CRenderState& state) override;
    // "fog" = the type.
    void WriteBack(pugi::xml_node& node) override;

    int GetType() const { return m_type; }
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }
    bool IsCaptured() const { return m_captured; }
    QVX::Color GetBaseColor() const { return m_baseColor; }
    QVX::stratum::ui::CImageWidget* GetPicture() const { return m_picture; }
    static std::string PicturePath(int type) { return "images/misc/fog/" + std::to_string(type) + ".png"; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CFogDecor() = default;
    ~CFogDecor() override;

private:
    int m_type = 0;
    float m_phase = 0.0f;
    bool m_captured = false;
    QVX::stratum::ui::CImageWidget* m_picture = nullptr;
    QVX::Vector m_baseTopLeft;
    QVX::Vector m_baseTopRight;
    QVX::Color m_baseColor;
};
