#pragma once

// g_ActionManager: the queue, for the level being loaded.
void SetActionManagerGlobal();
