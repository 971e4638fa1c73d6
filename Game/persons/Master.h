#pragma once
#include <memory>
#include <vector>

#include "persons/Person.h"

// The master: repairs and carries; shows one of its animations at a time.
class CMaster : public CPerson {
public:
    static CMaster* Create();

    // Builds its animation list, all hidden.
    void Init() override;

    bool IsActivated() const override { return m_activated; }
    void SetActivated(bool activated) override { m_activated = activated; }
    // The first animation.
    void ShowActiveLook() override;
    // Shows the widget and hides the one shown before.
    void SetAnimation(QVX::stratum::ui::CBaseWidget* animation);

    const std::vector<QVX::stratum::ui::CBaseWidget*>& GetAnimations() const { return m_animations; }
    QVX::stratum::ui::CBaseWidget* GetCurrentAnimation() const { return m_currentAnimation; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMaster() = default;

    bool m_activated = false;
    std::vector<QVX::stratum::ui::CBaseWidget*> m_animations;
    QVX::stratum::ui::CBaseWidget* m_currentAnimation = nullptr;
};
