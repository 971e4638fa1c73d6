/*
 * Turns the box type read from XML into a pair of clips and swaps them when work starts. The type
 * is stored as read, even out of range, so saving writes back the same number; lookups for clips
 * and words bring it into range themselves. Loading and the editor's type steps both go through
 * BuildClips, while Update keeps feeding the work speed to the carry clip.
 */
#include "objects/BoxObject.h"

#include <cstdlib>

#include "core/EngineServices.h"
#include "gameplay/GameActionManager.h"
#include "helpers/ClipWidget.h"

using QVX::stratum::ui::CClipWidget;
namespace ui = QVX::stratum::ui;

namespace {

const char* const kSuffixes[CBoxObject::kTypeCount] = {"Wood", "Stone", "Iron", "Gold", "Rope"};
const char* const kWords[CBoxObject::kTypeCount] = {"wood", "stone", "iron", "gold", "rope"};

// Decimal, or hexadecimal after "0x"; no text or no number reads 0.
int ParseType(const char* text) {
    // The base is explicit, so "0x3" reads 3 and "010" reads 10, not octal 8.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return static_cast<int>(std::strtol(text + 2, nullptr, 16));
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

bool IsType(int type) { return type >= 0 && type < CBoxObject::kTypeCount; }

}  // namespace

CBoxObject* CBoxObject::Create() { return CreateWidget<CBoxObject>(); }

const char* CBoxObject::ClipSuffix(int type) { return kSuffixes[IsType(type) ? type : 0]; }

const char* CBoxObject::TypeWord(int type) { return kWords[IsType(type) ? type : 0]; }

int CBoxObject::ShownType() const { return IsType(m_type) ? m_type : 0; }

void CBoxObject::LoadVisuals(const pugi::xml_node& node) {
    m_type = ParseType(node.attribute("box_type").value());
    BuildClips();
    UpdateRequirements();
}

void CBoxObject::BuildClips() {
    // Both pointers are null on the first load; later the old pair must go before the pointers are
    // overwritten.
    for (CClipWidget* clip : {m_idle, m_carry})
        if (clip) clip->Destroy();
    const std::string suffix = ClipSuffix(m_type);
    m_idle = CreateClip(kClipFile, "Idle_" + suffix);
    m_idle->Play(true);
    m_carry = CreateClip(kClipFile, "Carry_" + suffix);
    m_carry->SetAnimationType(ui::AnimationType_ForwardOnce, static_cast<QVX::stratum::helpers::CBaseAction*>(nullptr));
    m_carry->SetVisible(false);
    GetObjectContainer()->AddChild(m_idle);
    GetObjectContainer()->AddChild(m_carry);
}

void CBoxObject::SaveToNode(pugi::xml_node& node) {
    CBasePathObject::SaveToNode(node);
    node.append_attribute("box_type") = m_type;
}

std::string CBoxObject::GetDescriptionId() const { return std::string("box_resource_") + TypeWord(m_type); }

void CBoxObject::OnClick() {
    CGameActionManager::GetInstance()->AddAction(this, kBreakKind, CGameActionManager::Performer_Worker);
}

void CBoxObject::OnHit() { QVX::SEngineServices::PlaySound(kHitSound); }

void CBoxObject::OnWorkStarted() {
    // Null until the visuals are loaded; the clips are built together, so one check covers both.
    if (!m_idle) return;
    m_idle->SetVisible(false);
    m_idle->SetProgress(0.0f);
    m_carry->SetVisible(true);
    m_carry->Play(true);
}

void CBoxObject::OnWorkDone() { HideResource(this); }

ui::ReturnCodes CBoxObject::Update(float seconds) {
    const ui::ReturnCodes result = CBasePathObject::Update(seconds);
    // Set on each update, so a speed change during the work shows at once.
    if (m_carry) m_carry->SetSpeed(GetWorkSpeedFactor());
    return result;
}

void CBoxObject::NextType() {
    // Steps from the shown type: a stored 9 counts as 0 and becomes 1.
    m_type = (ShownType() + 1) % kTypeCount;
    BuildClips();
}

void CBoxObject::PrevType() {
    // Adding the count first keeps the remainder from going negative: 0 gives (0 + 5 - 1) % 5 = 4.
    m_type = (ShownType() + kTypeCount - 1) % kTypeCount;
    BuildClips();
}
