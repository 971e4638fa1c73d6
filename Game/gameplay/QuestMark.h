#pragma once
#include "ui/BaseWidget.h"

// The marker over a field object a quest points to: a waiting look, a ready look (the object's
// cost can be paid) and a completion.
class CQuestMark : public QVX::stratum::ui::CBaseWidget {
public:
    static CQuestMark* Create();

    void SetReady();
    void SetUnready();
    // The ready look without its change animation.
    void SetInstantReady();
    // Hides the mark for good.
    void SetComplete();

    bool IsReady() const { return m_ready; }
    bool IsComplete() const { return m_complete; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CQuestMark() = default;

    bool m_ready = false;
    bool m_complete = false;
};
