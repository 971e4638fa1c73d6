/*
 * Spawns the building's master once, either on placement at level 1 or above, or when an upgrade
 * stores level 1; both paths set m_masterSpawned, so neither repeats the other and lowering spawns
 * nobody.
 */
#include "objects/MasterBuilding.h"

#include "gameplay/Field.h"
#include "gameplay/SceneDuskmoor.h"

CMasterBuilding* CMasterBuilding::Create() { return CreateWidget<CMasterBuilding>(); }

void CMasterBuilding::OnAddedToParent() {
    CHouseBuilding::OnAddedToParent();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene || m_masterSpawned || GetLevel() < 1) return;
    m_masterSpawned = true;
    scene->GetField().SpawnMaster(this, true);
}

void CMasterBuilding::OnLevelStored(int level, bool lowered) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene || lowered || level != 1 || m_masterSpawned) return;
    m_masterSpawned = true;
    scene->GetField().SpawnMaster(this, false);
}
