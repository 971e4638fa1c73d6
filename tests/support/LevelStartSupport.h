#pragma once
#include <vector>

#include "gameplay/Ballance.h"
#include "gameplay/GameTasks.h"
#include "gameplay/LevelBallance.h"
#include "gameplay/SceneDuskmoor.h"

namespace level_start {

// What the in-game scene does at a level start that its stand-in does not do yet: the HUD
// layout, a goal list in the update container, the counter texts and the balance's starting
// stock, then the level itself (whose scripts add the goals). The scene must be the current one.
inline CGameTasks* StartLevel(CSceneDuskmoor* scene, int id, bool lux = false) {
    scene->LoadFromXML(CGameTasks::kLayoutPath);
    CGameTasks* tasks = CGameTasks::Create();
    scene->GetUpdateContainer()->AddChild(tasks);
    scene->SetTasks(tasks);
    scene->GetResources().FindWidgets(scene);
    scene->GetInventory().Clear();
    const SLevelBallance& level = lux ? CBallance::GetInstance()->GetLuxLevel(id) : CBallance::GetInstance()->GetLevel(id);
    std::vector<int32_t> stock = level.startResources;
    stock.resize(5, 0);
    scene->GetResources().Init(stock[0], stock[1], stock[2], stock[3], stock[4]);
    scene->GetField().LoadLevel(id, lux);
    return tasks;
}

}  // namespace level_start
