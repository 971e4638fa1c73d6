#include "persons/Frenky.h"

#include "gameplay/GameAction.h"

CFrenky* CFrenky::Create() { return CreateWidget<CFrenky>(); }

void CFrenky::Init() {
    CPerson::Init();
    m_animation = QVX::stratum::ui::CBaseWidget::Create();
    m_animation->SetTag(kAnimationTag);
    m_animation->SetDisabled(true);
    m_animation->SetVisible(false);
}

CFrenky::~CFrenky() {
    // Kept apart it is no child, so the base would not release it.
    if (m_animation && m_animation->GetParent() != this) m_animation->Destroy();
}

void CFrenky::ShowActiveLook() {
    if (!m_animation) return;
    m_animation->SetDisabled(false);
    m_animation->SetVisible(true);
    if (m_animation->GetParent() != this) AddChild(m_animation);
    m_currentAnimation = m_animation;
}

void CFrenky::PlayRandomVoice() {}

void CFrenky::CancelAction() {}
