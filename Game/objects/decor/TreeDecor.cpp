/*
 * Shows a numbered tree picture and makes its crown sway by writing the picture's top corner
 * offsets on each update. The corner pointer leads into the picture's mesh and is taken once the
 * tree has both a picture and a parent, in whichever of ParseXMLAttributes and OnAddedToParent
 * comes second. Until then Update advances the phase and tints the picture but leaves its shape
 * alone.
 */
#include "objects/decor/TreeDecor.h"

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/Random.h"
#include "core/SineTable.h"
#include "gameplay/GameConfig.h"
#include "platform/Console.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;

CTreeDecor* CTreeDecor::Create() { return CreateWidget<CTreeDecor>(); }

CTreeDecor::~CTreeDecor() = default;

void CTreeDecor::Init() {
    IBaseDecor::Init();
    m_type = 0;
    // A random start keeps a group of trees from all swaying in step.
    m_phase = float(QVX::Rand15() % 11);
    m_picture = nullptr;
    m_corners = nullptr;
}

std::string CTreeDecor::PicturePath(int type, const std::string& skin) {
    if (ConfigInt("morvane_version", 1) > 2) return "images/elements/decor/tree/" + std::to_string(type) + ".png";
    return "images/elements/" + skin + "/decor/tree/" + std::to_string(type) + ".png";
}

void CTreeDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    m_type = ReadInt(node, "tree_type", 0);
    m_picture = AttachPicture(m_picture, PicturePath(m_type, CurrentSkin()), kPictureScale);
    // Made in code and placed before its attributes, it has its parent already.
    if (GetParent()) m_corners = m_picture->GetMesh().cornerOffsets;
}

void CTreeDecor::OnAddedToParent() {
    IBaseDecor::OnAddedToParent();
    if (m_picture) m_corners = m_picture->GetMesh().cornerOffsets;
}

ui::ReturnCodes CTreeDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    m_phase += seconds;
    const float s = 2.0f * QVX::FastSin(m_phase);
    if (m_corners && m_picture) {
        m_corners[0].x = s;
        m_corners[1].x = s;
        m_corners[0].y = 0.8f * QVX::FastSin(m_phase);
        // The right corner's height runs 1.35 times as fast as the left one's, so the top edge
        // tilts as it shifts: both are 0 at phase 0 and then drift apart. Sideways the two corners
        // move alike, by up to 2 units.
        m_corners[1].y = 0.8f * QVX::FastSin(1.35f * m_phase);
        // Placing the picture again rebuilds its quad with the new offsets.
        m_picture->SetPosition(m_picture->GetPosition());
        m_picture->SetDirty(true);
    }
    if (m_picture) m_picture->SetColor(GetColor(), true);
    // Without input there is no key to hold; nothing to report either.
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    if (input && input->IsKeyDown(kNameKey) && HitTest(input->GetMousePosition()))
        QVX::platform::ConsolePrint(QVX::platform::ConsoleKind::Plain, GetName());
    return result;
}

void CTreeDecor::WriteBack(pugi::xml_node& node) {
    node.append_attribute("tree_type").set_value(std::to_string(m_type).c_str());
}
