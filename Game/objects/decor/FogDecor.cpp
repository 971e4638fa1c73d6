#include "objects/decor/FogDecor.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/SineTable.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

CFogDecor* CFogDecor::Create() { return CreateWidget<CFogDecor>(); }

CFogDecor::~CFogDecor() = default;

void CFogDecor::Init() {
    IBaseDecor::Init();
    m_type = 0;
    m_phase = float(QVX::Rand15()) / 32767.0f * 10.0f;
    m_captured = false;
}

void CFogDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    m_type = ReadInt(node, "fog", 0);
    m_picture = AttachPicture(m_picture, PicturePath(m_type), kPictureScale);
    m_baseColor = GetOwnColor();
    m_captured = false;
    m_picture->SetMeshFrozen(false);
}

ui::ReturnCodes CFogDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    m_phase += 0.6f * seconds;
    const float s = 35.0f * QVX::FastSin(m_phase);
    if (m_captured && m_picture && m_picture->GetMesh().vertexCount >= 4) {
        QVX::SVertex* v = m_picture->GetMesh().vertices.get();
        v[0].x = m_baseTopLeft.x + s;
        v[1].x = m_baseTopRight.x + s;
        v[0].y = m_baseTopLeft.y + 15.8f * QVX::FastSin(m_phase);
        v[1].y = m_baseTopRight.y + 14.8f * QVX::FastSin(1.35f * m_phase);
        // A faint fog would dip below 0 and wrap to opaque without the clamp.
        const float alpha = float(m_baseColor.GetA()) + 20.0f * QVX::FastCos(2.0f * m_phase);
        const uint32_t a = uint32_t(std::clamp(std::lround(alpha), 0L, 255L));
        for (int i = 0; i < 4; ++i) v[i].color = (v[i].color & 0x00FFFFFFu) | (a << 24);
    }
    return result;
}

ui::ReturnCodes CFogDecor::Draw(QVX::CRenderState& state) {
    if (!m_picture) return ui::ReturnCodes_NotHandled;
    m_picture->SetColor(GetColor(), true);
    if (m_captured) return ui::ReturnCodes_NotHandled;
    m_captured = CaptureQuad(state, m_picture, m_baseTopLeft, m_baseTopRight);
    return ui::ReturnCodes_NotHandled;
}

void CFogDecor::WriteBack(pugi::xml_node& node) {
    node.append_attribute("fog").set_value(std::to_string(m_type).c_str());
}
