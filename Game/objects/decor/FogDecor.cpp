/*
 * Draws a fog picture whose top edge drifts while its alpha pulses. Parsing stores the fog's own
 * colour as the base; Update moves the top through SwayTop and, when that returns vertices, writes
 * a fresh alpha into all four.
 */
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
    CSwayingQuadDecor::Init();
    m_phase = float(QVX::Rand15()) / 32767.0f * 10.0f;
}

void CFogDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    ReadType(node);
    AttachTypePicture(PicturePath(m_type), kPictureScale);
    m_baseColor = GetOwnColor();
    // A second parse may change the picture, so the old quad is given up and the mesh unfrozen to
    // be built again.
    m_captured = false;
    m_picture->SetMeshFrozen(false);
}

ui::ReturnCodes CFogDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    m_phase += 0.6f * seconds;
    if (QVX::SVertex* v = SwayTop(35.0f * QVX::FastSin(m_phase), 15.8f * QVX::FastSin(m_phase),
                                  14.8f * QVX::FastSin(1.35f * m_phase))) {
        // A faint fog would dip below 0 and wrap to opaque without the clamp.
        const float alpha = float(m_baseColor.GetA()) + 20.0f * QVX::FastCos(2.0f * m_phase);
        // A base alpha of 100 swings between 80 and 120; a base of 10 would reach -10 and is held
        // at 0.
        const uint32_t a = uint32_t(std::clamp(std::lround(alpha), 0L, 255L));
        // Alpha is the top byte, so the mask leaves the other three colour bytes as they were.
        for (int i = 0; i < 4; ++i) v[i].color = (v[i].color & 0x00FFFFFFu) | (a << 24);
    }
    return result;
}
