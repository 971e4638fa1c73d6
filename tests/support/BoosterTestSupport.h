#pragma once
#include <string>

#include "gameplay/GameBoosterManager.h"
#include "gameplay/SceneDuskmoor.h"

namespace booster_test {

// Switches a booster on (worn, passive, of this effect) or off in the scene's booster manager,
// giving the scene one first when it has none; the scene owns it from then on.
inline CGameBoosterManager* SetBooster(CSceneDuskmoor* scene, const std::string& id, bool active,
                                       float effect = 1.0f) {
    CGameBoosterManager* manager = scene->GetBoosterManager();
    if (!manager) {
        manager = CGameBoosterManager::Create();
        scene->AddChild(manager);
        scene->SetBoosterManager(manager);
    }
    manager->SetBoosterForTest(id, active, effect);
    return manager;
}

}  // namespace booster_test
