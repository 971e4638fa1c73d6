#pragma once

// The order queue as scripts see it: the class CGameActionManager (its constructor gives the one
// queue) with its sixteen order methods.
void RegisterActionManagerBindings();
// g_ActionManager: the queue, for the level being loaded.
void SetActionManagerGlobal();
