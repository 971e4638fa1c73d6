#include "scripting/MainBuildingBindings.h"

#include "objects/BasePathObject.h"
#include "objects/MainBuilding.h"
#include "scripting/ClassBuilder.h"

void RegisterMainBuildingBindings() {
    using QVX::stratum::scripting::CClassBuilder;
    CClassBuilder<CMainBuilding>("CMainBuilding")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CMainBuilding::Create)
        .Method("AddItemToQueue", &CMainBuilding::AddItemToQueue)
        .Method("SetParachutePos", &CMainBuilding::SetParachutePos);
}
