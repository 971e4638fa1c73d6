#pragma once

namespace QVX {
class CPlayersManager;
}

// Fills the manager with count game profiles (slots 0 upward, not created) and the default
// profile (slot -1, created, reset, no name). A count outside 0 .. 100 is brought into it.
void SetupPlayers(QVX::CPlayersManager& players, int count);
