#pragma once
#include "ui/BaseWidget.h"

// The blinking arrow that points the player at a field object with a quest mark: once shown it
// fades in, stays five seconds from the start of its fade and fades out again.
class CHelpMark : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/help_mark.xml";
    static constexpr int kFadedPartTag = 1000;
    static constexpr int kArrowTag = 1001;
    static constexpr float kBobSeconds = 0.42f;
    static constexpr float kBobHeight = 15.0f;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kShownSeconds = 5.0f;
    static constexpr int kEasing = 17;

    static CHelpMark* Create();

    // The layout and the arrow's endless bob.
    void Init() override;
    // Fades the mark in and out again; a visible mark stays as it is.
    void Show();

    QVX::stratum::ui::CBaseWidget* GetFadedPart() const { return m_fadedPart; }
    QVX::stratum::ui::CBaseWidget* GetArrow() const { return m_arrow; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CHelpMark() = default;

    QVX::stratum::ui::CBaseWidget* m_fadedPart = nullptr;
    QVX::stratum::ui::CBaseWidget* m_arrow = nullptr;
};
