#pragma once
#include "ui/BaseWidget.h"

namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// The marker over a field object a quest points to: a waiting look, a ready look (the object's
// cost can be paid) with a burst when it turns ready, both bobbing, and a completion that fades
// and shrinks them. Once complete nothing changes it any more.
class CQuestMark : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/quest_mark.xml";
    static constexpr int kWaitingLookTag = 100;
    static constexpr int kReadyLookTag = 101;
    static constexpr int kBurstTag = 102;
    static constexpr float kBobSeconds = 0.82f;
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kCompleteSeconds = 0.4f;
    static constexpr float kCompleteScale = 0.1f;
    static constexpr int kEasing = 17;

    static CQuestMark* Create();

    // The layout, its looks, and the endless bob of both looks together.
    void Init() override;

    // The ready look with a burst, unless it shows already.
    void SetReady();
    // The waiting look; the mark is enabled, visible and updated.
    void SetUnready();
    // The ready look without its burst.
    void SetInstantReady();
    // Fades both looks out for good (each scaled by 0.1 meanwhile).
    void SetComplete();

    bool IsReady() const { return m_ready; }
    bool IsComplete() const { return m_complete; }
    QVX::stratum::ui::CBaseWidget* GetWaitingLook() const { return m_waitingLook; }
    QVX::stratum::ui::CBaseWidget* GetReadyLook() const { return m_readyLook; }
    QVX::stratum::particles::CEmmiterWidget* GetBurst() const { return m_burst; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CQuestMark() = default;

    // Which look shows; the flag follows it also when the layout lacks the looks.
    void ShowLook(bool ready);

    QVX::stratum::ui::CBaseWidget* m_waitingLook = nullptr;
    QVX::stratum::ui::CBaseWidget* m_readyLook = nullptr;
    QVX::stratum::particles::CEmmiterWidget* m_burst = nullptr;
    bool m_ready = false;
    bool m_complete = false;
};
