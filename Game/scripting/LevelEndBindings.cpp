// The facade calls that end a level: Finish and SetManualFinish.
#include <stdexcept>
#include <string>

#include "gameplay/SceneDuskmoor.h"
#include "scripting/GameLuaHelper.h"

namespace {

CSceneDuskmoor& PlayedScene(const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    return *scene;
}

}  // namespace

void CGameLuaHelper::Finish() { PlayedScene("Finish").Win(true); }

void CGameLuaHelper::SetManualFinish() { PlayedScene("SetManualFinish").SetManualFinish(true); }
