/*
 * Draws an obstacle with two clips from one skin file and swaps them when work starts. Loading
 * builds both, with Carry hidden, and stores them in the base's two look pointers. OnWorkStarted
 * shows Carry, and Update then refreshes its speed through CarryRate, so both use the same rule.
 */
#include "objects/ClipObstacleObject.h"

#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/BaseAction.h"
#include "helpers/ClipWidget.h"

using QVX::stratum::ui::CClipWidget;
using QVX::stratum::ui::ReturnCodes;

// The cast relies on LoadVisuals, which stores a CClipWidget in each look.
CClipWidget* CClipObstacleObject::GetIdleClip() const { return static_cast<CClipWidget*>(m_mainLook); }

CClipWidget* CClipObstacleObject::GetCarryClip() const { return static_cast<CClipWidget*>(m_secondLook); }

void CClipObstacleObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    const SObstacleRow& row = GetRow();
    const std::string file = ObstacleSkinPath(row.clipFile, GetSkin());
    CClipWidget* idle = CClipWidget::Create();
    idle->LoadFromXML(file, "Idle");
    idle->Play(true);
    CClipWidget* carry = CClipWidget::Create();
    carry->LoadFromXML(file, "Carry");
    carry->SetVisible(false);
    // Both clips get the same offset, so the picture does not jump at the swap. A row without a
    // prefix leaves them where they are.
    if (row.offsetPrefix) {
        const std::string prefix = row.offsetPrefix;
        const float x = ConfigFloat(prefix + "_x");
        const float y = ConfigFloat(prefix + "_y");
        idle->SetPositionF(x, y, 0.0f);
        carry->SetPositionF(x, y, 0.0f);
    }
    // Stored before the hook below, so an override can already reach the clip through GetIdleClip.
    m_mainLook = idle;
    m_secondLook = carry;
    GetObjectContainer()->AddChild(idle);
    GetObjectContainer()->AddChild(carry);
    OnIdleClipStarted();
    AddEffect();
    ApplyCascade();
}

void CClipObstacleObject::OnWorkStarted() {
    CClipWidget* carry = GetCarryClip();
    // Null until the visuals are loaded; both looks are set together, so m_mainLook needs no check
    // of its own.
    if (!carry) return;
    carry->SetSpeed(CarryRate());
    carry->SetAnimationType(QVX::stratum::ui::AnimationType_ForwardOnce,
                            static_cast<QVX::stratum::helpers::CBaseAction*>(nullptr));
    m_mainLook->SetVisible(false);
    carry->SetVisible(true);
    carry->Play(true);
}

ReturnCodes CClipObstacleObject::Update(float seconds) {
    const ReturnCodes result = CBasePathObject::Update(seconds);
    CClipWidget* carry = GetCarryClip();
    // A hidden Carry is skipped, as OnWorkStarted sets its speed before showing it.
    if (CSceneDuskmoor::GetCurrent() && carry && carry->IsVisible()) carry->SetSpeed(CarryRate());
    return result;
}

float CClipObstacleObject::CarryRate() const {
    const CClipWidget* carry = GetCarryClip();
    // The timed ones stretch their carry clip over the whole work, and keep it stretched.
    const bool timed = carry && GetRow().carryTimedToWork && GetTakeTime() > 0.0f;
    // A 2 second clip over a 4 second take time gives 0.5, and a work factor of 1.5 makes that
    // 0.75. A take time of zero never reaches the division.
    return (timed ? carry->GetTotalTime() / GetTakeTime() : 1.0f) * GetWorkSpeedFactor();
}
