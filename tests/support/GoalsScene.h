#pragma once
#include "gameplay/SceneDuskmoor.h"

// An in-game scene that counts the goal list's end calls.
class GoalsScene : public CSceneDuskmoor {
public:
    static GoalsScene* Create() { return CreateWidget<GoalsScene>(); }
    void OnAllGoalsDone() override { ++allDone; }
    int allDone = 0;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    GoalsScene() = default;
};
