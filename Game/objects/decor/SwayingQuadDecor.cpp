/*
 * Tints a decoration's picture and bends it by moving its two top vertices. Draw records the top
 * corners once, and from then on SwayTop places them relative to that record; Init drops the
 * record, so the next draw takes a new one.
 */
#include "objects/decor/SwayingQuadDecor.h"

#include "core/Mesh.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

CSwayingQuadDecor::~CSwayingQuadDecor() = default;

void CSwayingQuadDecor::Init() {
    IBaseDecor::Init();
    m_type = 0;
    m_captured = false;
}

void CSwayingQuadDecor::ReadType(const pugi::xml_node& node) { m_type = ReadInt(node, m_typeAttribute, 0); }

void CSwayingQuadDecor::AttachTypePicture(const std::string& path, float scale) {
    m_picture = AttachPicture(m_picture, path, scale);
}

QVX::SVertex* CSwayingQuadDecor::SwayTop(float dx, float dyLeft, float dyRight) {
    if (!m_captured || !m_picture || m_picture->GetMesh().vertexCount < 4) return nullptr;
    QVX::SVertex* v = m_picture->GetMesh().vertices.get();
    // Offsets are added to the recorded corners, not to the current ones, so repeated calls do not
    // build up: x 100 with dx 2 gives 102 each time.
    v[0].x = m_baseTopLeft.x + dx;
    v[1].x = m_baseTopRight.x + dx;
    v[0].y = m_baseTopLeft.y + dyLeft;
    v[1].y = m_baseTopRight.y + dyRight;
    return v;
}

ui::ReturnCodes CSwayingQuadDecor::Draw(QVX::CRenderState& state) {
    if (!m_picture) return ui::ReturnCodes_NotHandled;
    m_picture->SetColor(GetColor(), true);
    if (!m_captured) m_captured = CaptureQuad(state, m_picture, m_baseTopLeft, m_baseTopRight);
    return ui::ReturnCodes_NotHandled;
}

void CSwayingQuadDecor::WriteBack(pugi::xml_node& node) {
    node.append_attribute(m_typeAttribute).set_value(std::to_string(m_type).c_str());
}
