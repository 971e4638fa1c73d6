/*
 * Registers five building types with the field object factory, each under its own kType.
 */
#include "objects/HomeBuildingTypes.h"

#include "gameplay/PathObjectFactory.h"
#include "objects/Cellar.h"
#include "objects/GuardTowerBuilding.h"
#include "objects/MainBuilding.h"
#include "objects/MasterBuilding.h"
#include "objects/WarriorBuilding.h"

namespace {

// T must have a kType and a static Create. The cast gives the lambdas one return type, whatever T
// is.
template <class T>
void Add(CPathObjectFactory& factory) {
    factory.Register(T::kType, [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(T::Create()); });
}

}  // namespace

void RegisterHomeBuildingTypes() {
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    Add<CMainBuilding>(factory);
    Add<CCellar>(factory);
    Add<CMasterBuilding>(factory);
    Add<CWarriorBuilding>(factory);
    Add<CGuardTowerBuilding>(factory);
}
