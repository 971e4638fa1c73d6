#pragma once

// Guards, mummies, walking NPCs and the mummy's post as scripts see them, and the helper's
// CreateGuardian, GetGuardian, CreateMummy, GetMummy, CreateWalkingNPC and GetWalkingNPC.
void RegisterGuardBindings();
