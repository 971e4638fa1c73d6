/*
 * Spawns the companion the first time the house rises to level 1 in a scene; the flag keeps a
 * later rebuild from spawning a second.
 */
#include "objects/WarriorBuilding.h"

#include "gameplay/Field.h"
#include "gameplay/SceneDuskmoor.h"

CWarriorBuilding* CWarriorBuilding::Create() { return CreateWidget<CWarriorBuilding>(); }

void CWarriorBuilding::OnLevelStored(int level, bool lowered) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // A drop from level 2 to 1 also stores 1, which is why lowered is checked as well.
    if (!scene || lowered || level != 1 || m_frenkySpawned) return;
    m_frenkySpawned = true;
    scene->GetField().SpawnFrenky(this);
}
