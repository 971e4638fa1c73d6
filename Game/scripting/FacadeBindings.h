#pragma once

// The script class CGameLuaHelper (g_GameHelper): its creator and its 46 methods, in the order
// scripts have always seen them bound. The class registration calls it once, third.
void RegisterFacadeBindings();
