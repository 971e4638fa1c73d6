#pragma once
#include "gameplay/GameTasks.h"
#include "gameplay/SceneDuskmoor.h"

namespace level_start {

// The in-game scene's own level start (field, goals, stock, timers), at once instead of after the
// scene's short wait. The scene must be the current one.
inline CGameTasks* StartLevel(CSceneDuskmoor* scene, int id, bool lux = false) {
    scene->SetLuxLevel(lux);
    scene->StartLevel(id);
    return scene->GetTasks();
}

}  // namespace level_start
