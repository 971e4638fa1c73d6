#pragma once
#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"

// A bush whose crown sways: its picture's quad is taken once at the first draw, then its two
// top vertices are moved directly each frame while the bottom stays put.
class CBushDecor : public IBaseDecor {
public:
    static constexpr const char* kTypeName = "decor_bush";
    static constexpr float kPictureScale = 0.75f;

    static CBushDecor* Create();

    // Type 0 and a random phase of 0 to 10 whole seconds.
    void Init() override;
    // "tree_type": the picture number.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // Takes the quad at the first draw.
    QVX::stratum::ui::ReturnCodes Draw(QVX::CRenderState& state) override;
    // "tree_type" = the type.
    void WriteBack(pugi::xml_node& node) override;

    int GetType() const { return m_type; }
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }
    bool IsCaptured() const { return m_captured; }
    QVX::stratum::ui::CImageWidget* GetPicture() const { return m_picture; }
    // "images/elements/decor/bush/<type>.png" from "morvane_version" 3 on, else the skin's folder.
    static std::string PicturePath(int type, const std::string& skin);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBushDecor() = default;
    ~CBushDecor() override;

private:
    int m_type = 0;
    float m_phase = 0.0f;
    bool m_captured = false;
    QVX::stratum::ui::CImageWidget* m_picture = nullptr;
    QVX::Vector m_baseTopLeft;
    QVX::Vector m_baseTopRight;
};
