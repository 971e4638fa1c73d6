#include "gameplay/HelpMark.h"

CHelpMark* CHelpMark::Create() { return CreateWidget<CHelpMark>(); }

void CHelpMark::Show() {
    if (IsVisible()) return;
    SetVisible(true);
}
