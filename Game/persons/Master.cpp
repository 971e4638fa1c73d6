#include "persons/Master.h"

#include "gameplay/GameAction.h"

CMaster* CMaster::Create() { return CreateWidget<CMaster>(); }

void CMaster::Init() {
    CPerson::Init();
    auto* idle = QVX::stratum::ui::CBaseWidget::Create();
    idle->SetVisible(false);
    AddChild(idle);
    m_animations.push_back(idle);
}

void CMaster::ShowActiveLook() {
    if (!m_animations.empty()) SetAnimation(m_animations.front());
}

void CMaster::SetAnimation(QVX::stratum::ui::CBaseWidget* animation) {
    if (m_currentAnimation && m_currentAnimation != animation) m_currentAnimation->SetVisible(false);
    m_currentAnimation = animation;
    if (animation) animation->SetVisible(true);
}
