#include "scripting/MainBuildingBindings.h"

#include "objects/BasePathObject.h"
#include "objects/MainBuilding.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

// The object as the home building; nil for any other object.
CMainBuilding* ToMainBuilding(CGameLuaHelper* helper, CBasePathObject* object) {
    (void)helper;
    return dynamic_cast<CMainBuilding*>(object);
}

}  // namespace

void RegisterMainBuildingBindings() {
    using QVX::stratum::scripting::CClassBuilder;
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper").Method("ToMainBuilding", &ToMainBuilding);
}
