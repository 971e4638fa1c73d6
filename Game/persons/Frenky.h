#pragma once
#include <memory>

#include "persons/Person.h"

// The companion. Its own animation (tag 1300) is kept apart until it is brought into play.
class CFrenky : public CPerson {
public:
    static constexpr int32_t kAnimationTag = 1300;

    static CFrenky* Create();

    // Builds the animation widget and keeps it off the companion.
    void Init() override;

    bool IsActivated() const override { return m_activated; }
    void SetActivated(bool activated) override { m_activated = activated; }
    // The animation enabled, shown, back on the companion and current.
    void ShowActiveLook() override;
    void PlayRandomVoice() override;
    // Drops the companion's order (refunded) and walks it home.
    void CancelAction();

    QVX::stratum::ui::CBaseWidget* GetAnimation() const { return m_animation; }
    QVX::stratum::ui::CBaseWidget* GetCurrentAnimation() const { return m_currentAnimation; }

protected:
    ~CFrenky() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFrenky() = default;

    bool m_activated = false;
    QVX::stratum::ui::CBaseWidget* m_animation = nullptr;
    QVX::stratum::ui::CBaseWidget* m_currentAnimation = nullptr;
};
