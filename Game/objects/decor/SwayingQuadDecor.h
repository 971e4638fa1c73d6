#pragma once
#include <string>

#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"

namespace QVX {
struct SVertex;
}

// A decoration whose picture's quad is taken once at the first draw; afterwards its two top
// vertices are moved directly each frame while the bottom stays put.
class CSwayingQuadDecor : public IBaseDecor {
public:
    // Type 0; the quad is taken again at the next draw.
    void Init() override;
    // Takes the quad at the first draw.
    QVX::stratum::ui::ReturnCodes Draw(QVX::CRenderState& state) override;
    // The type attribute = the type.
    void WriteBack(pugi::xml_node& node) override;

    int GetType() const { return m_type; }
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }
    bool IsCaptured() const { return m_captured; }
    QVX::stratum::ui::CImageWidget* GetPicture() const { return m_picture; }

protected:
    // The attribute the layout names the picture's number by.
    explicit CSwayingQuadDecor(const char* typeAttribute) : m_typeAttribute(typeAttribute) {}
    ~CSwayingQuadDecor() override;

    // The type from its attribute, then the picture of that type at the scale.
    void ReadType(const pugi::xml_node& node);
    void AttachTypePicture(const std::string& path, float scale);
    // Once the quad is taken: its top corners placed at their taken spots moved by (dx, dyLeft)
    // and (dx, dyRight); the four vertices are returned for more changes. Null before.
    QVX::SVertex* SwayTop(float dx, float dyLeft, float dyRight);

    int m_type = 0;
    float m_phase = 0.0f;
    bool m_captured = false;
    QVX::stratum::ui::CImageWidget* m_picture = nullptr;

private:
    const char* m_typeAttribute;
    QVX::Vector m_baseTopLeft;
    QVX::Vector m_baseTopRight;
};
