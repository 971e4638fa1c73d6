#pragma once

// g_GameHelper's CreateGuardian, GetGuardian, CreateMummy, GetMummy, CreateWalkingNPC and
// GetWalkingNPC; the person classes are bound with the other classes.
void RegisterGuardBindings();
