// The facade's own methods, bound as the third class. These are the methods bound so far; the
// full list of the facade's methods takes this file's place.
#include "gameplay/GamePoint.h"
#include "scripting/BoosterBindings.h"
#include "scripting/ClassBuilder.h"
#include "scripting/CompanionBindings.h"
#include "scripting/FunicularBindings.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/GuardBindings.h"
#include "scripting/IfritBindings.h"
#include "scripting/MainBuildingBindings.h"
#include "scripting/MarketBindings.h"

void RegisterFacadeMethods(QVX::stratum::scripting::CClassBuilder<CGameLuaHelper>& facade) {
    facade.Method("SetHousePoint", &CGameLuaHelper::SetHousePoint)
        .Method("SetMorvanePoint", &CGameLuaHelper::SetMorvanePoint)
        .Method("SetFinishPoint", &CGameLuaHelper::SetFinishPoint)
        .Method("SetJumpPoint", &CGameLuaHelper::SetJumpPoint)
        .Method("SetLadderPoint", &CGameLuaHelper::SetLadderPoint)
        .Method("InitResources", &CGameLuaHelper::InitResources);
    CGameLuaHelper::RegisterLevelEndBindings();
    CGameLuaHelper::RegisterObjectBindings();
    RegisterIfritBindings();
    RegisterMarketBindings();
    RegisterFunicularBindings();
    RegisterMainBuildingBindings();
    RegisterCompanionBindings();
    RegisterGuardBindings();
    RegisterBoosterBindings();
}
