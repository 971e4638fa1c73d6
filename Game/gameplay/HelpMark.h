#pragma once
#include "ui/BaseWidget.h"

// The blinking marker that points the player at a field object with a quest mark.
class CHelpMark : public QVX::stratum::ui::CBaseWidget {
public:
    static CHelpMark* Create();

    // Makes the mark visible; a visible mark stays as it is.
    void Show();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CHelpMark() = default;
};
