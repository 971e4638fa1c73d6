#include "objects/decor/BushDecor.h"

#include "core/Random.h"
#include "core/SineTable.h"
#include "gameplay/GameConfig.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

CBushDecor* CBushDecor::Create() { return CreateWidget<CBushDecor>(); }

CBushDecor::~CBushDecor() = default;

void CBushDecor::Init() {
    IBaseDecor::Init();
    m_type = 0;
    m_phase = float(QVX::Rand15() % 11);
    m_captured = false;
}

std::string CBushDecor::PicturePath(int type, const std::string& skin) {
    if (ConfigInt("morvane_version", 1) > 2) return "images/elements/decor/bush/" + std::to_string(type) + ".png";
    return "images/elements/" + skin + "/decor/bush/" + std::to_string(type) + ".png";
}

void CBushDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    m_type = ReadInt(node, "tree_type", 0);
    m_picture = AttachPicture(m_picture, PicturePath(m_type, CurrentSkin()), kPictureScale);
}

ui::ReturnCodes CBushDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    m_phase += seconds;
    const float s = 2.0f * QVX::FastSin(m_phase);
    if (m_captured && m_picture && m_picture->GetMesh().vertexCount >= 4) {
        QVX::SVertex* v = m_picture->GetMesh().vertices.get();
        v[0].x = m_baseTopLeft.x + s;
        v[1].x = m_baseTopRight.x + s;
        v[0].y = m_baseTopLeft.y + 0.8f * QVX::FastSin(m_phase);
        v[1].y = m_baseTopRight.y + 0.8f * QVX::FastSin(1.35f * m_phase);
    }
    return result;
}

ui::ReturnCodes CBushDecor::Draw(QVX::CRenderState& state) {
    if (!m_picture) return ui::ReturnCodes_NotHandled;
    m_picture->SetColor(GetColor(), true);
    if (m_captured) return ui::ReturnCodes_NotHandled;
    if (!CaptureQuad(state, m_picture, m_baseTopLeft, m_baseTopRight)) return ui::ReturnCodes_NotHandled;
    m_captured = true;
    return ui::ReturnCodes_NotHandled;
}

void CBushDecor::WriteBack(pugi::xml_node& node) {
    node.append_attribute("tree_type").set_value(std::to_string(m_type).c_str());
}
