/*
 * Drives a tree through idle, carry and grow clips, of which one is visible at a time. The visible
 * clip is the state: IsIdle gates both clicks and payment. OnWorkStarted leaves idle, and each
 * later change comes from the end callback of the clip before it.
 */
#include "objects/FoodTreeObject.h"

#include "gameplay/GameActionManager.h"
#include "helpers/ClipWidget.h"
#include "ui/ImageWidget.h"

using QVX::stratum::ui::CClipWidget;
namespace ui = QVX::stratum::ui;

CFoodTreeObject* CFoodTreeObject::Create() { return CreateWidget<CFoodTreeObject>(); }

void CFoodTreeObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    m_idle = CreateClip(kClipFile, "Idle");
    m_idle->Play(true);
    m_carry = CreateClip(kClipFile, "Carry");
    m_carry->SetAnimationType(ui::AnimationType_ForwardOnce, [this] { OnCarryEnded(); });
    m_carry->SetVisible(false);
    m_grow = CreateClip(kClipFile, "Grow");
    m_grow->SetAnimationType(ui::AnimationType_ForwardOnce, [this] { OnGrowEnded(); });
    m_grow->SetVisible(false);
    for (CClipWidget* clip : {m_idle, m_carry, m_grow}) GetObjectContainer()->AddChild(clip);
}

// False before LoadVisuals as well, when there is no clip yet.
bool CFoodTreeObject::IsIdle() const { return m_idle && m_idle->IsVisible(); }

bool CFoodTreeObject::PayRequirements(MissingList& missing, bool checkOnly) {
    if (!IsIdle()) {
        missing.clear();
        return false;
    }
    return CBasePathObject::PayRequirements(missing, checkOnly);
}

void CFoodTreeObject::OnClick() {
    if (!IsIdle()) return;
    CGameActionManager::GetInstance()->AddAction(this, kFoodTreeKind, CGameActionManager::Performer_Worker);
}

void CFoodTreeObject::OnWorkStarted() {
    // The tree stays on the field during the work: untaken, it still answers IsAvailable with
    // true, while IsIdle holds back new orders.
    SetCatchTouch(true);
    SetTaked(false);
    if (!m_idle) return;
    m_idle->SetVisible(false);
    m_idle->Stop();
    m_carry->SetVisible(true);
    m_carry->Play(true);
}

ui::ReturnCodes CFoodTreeObject::Update(float seconds) {
    const ui::ReturnCodes result = CBasePathObject::Update(seconds);
    // Set every frame, so a change in the work speed takes effect in the middle of the clip.
    if (m_carry && m_carry->IsVisible()) m_carry->SetSpeed(GetWorkSpeedFactor());
    return result;
}

void CFoodTreeObject::OnCarryEnded() {
    m_carry->SetVisible(false);
    // Rewound while hidden, so that the next cycle starts from the first frame.
    m_carry->SetProgress(0.0f);
    m_grow->SetVisible(true);
    m_grow->Play(true);
}

void CFoodTreeObject::OnGrowEnded() {
    m_grow->SetVisible(false);
    m_grow->SetProgress(0.0f);
    m_idle->Stop();
    m_idle->SetVisible(true);
    m_idle->Play(true);
    // The orange selector may still be lit from the time the tree could not be ordered; now that
    // it can, green replaces it.
    if (GetOrangeSelector()->IsVisible()) {
        GetOrangeSelector()->SetVisible(false);
        GetGreenSelector()->SetVisible(true);
    }
    SetTaked(false);
    SetCatchTouch(true);
}
