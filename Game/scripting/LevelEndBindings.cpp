// The script calls that end a level: Finish and SetManualFinish on g_GameHelper.
#include <stdexcept>
#include <string>

#include "gameplay/SceneDuskmoor.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

CSceneDuskmoor& PlayedScene(const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    return *scene;
}

}  // namespace

void CGameLuaHelper::Finish() { PlayedScene("Finish").Win(true); }

void CGameLuaHelper::SetManualFinish(bool manual) { PlayedScene("SetManualFinish").SetManualFinish(manual); }

void CGameLuaHelper::RegisterLevelEndBindings() {
    QVX::stratum::scripting::CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Method("Finish", &CGameLuaHelper::Finish)
        .Method("SetManualFinish", &CGameLuaHelper::SetManualFinish);
}
