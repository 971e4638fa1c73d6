#pragma once

namespace QVX::stratum::ui {
class CWindowWidget;
}

// Adds the window to the scenes manager's root in front of everything (the shared dialog's
// raised layer) and shows it. A window already on the root stays where it is in the tree.
void ShowWindowRaised(QVX::stratum::ui::CWindowWidget* window);
