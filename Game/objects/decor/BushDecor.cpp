/*
 * Draws a bush and sways its crown with sines of a running phase. Init starts the phase at random
 * so that bushes need not move in step, parsing picks the picture, and Update adds the elapsed
 * seconds to the phase and hands three offsets to SwayTop.
 */
#include "objects/decor/BushDecor.h"

#include "core/Random.h"
#include "core/SineTable.h"
#include "gameplay/GameConfig.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

CBushDecor* CBushDecor::Create() { return CreateWidget<CBushDecor>(); }

CBushDecor::~CBushDecor() = default;

void CBushDecor::Init() {
    CSwayingQuadDecor::Init();
    m_phase = float(QVX::Rand15() % 11);
}

std::string CBushDecor::PicturePath(int type, const std::string& skin) {
    if (ConfigInt("morvane_version", 1) > 2) return "images/elements/decor/bush/" + std::to_string(type) + ".png";
    return "images/elements/" + skin + "/decor/bush/" + std::to_string(type) + ".png";
}

void CBushDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    ReadType(node);
    AttachTypePicture(PicturePath(m_type, CurrentSkin()), kPictureScale);
}

ui::ReturnCodes CBushDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    m_phase += seconds;
    // The first two offsets share one sine and peak together; the third runs 1.35 times as fast
    // and drifts out of step with them.
    SwayTop(2.0f * QVX::FastSin(m_phase), 0.8f * QVX::FastSin(m_phase), 0.8f * QVX::FastSin(1.35f * m_phase));
    return result;
}
