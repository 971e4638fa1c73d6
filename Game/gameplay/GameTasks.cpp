#include "gameplay/GameTasks.h"

CGameTasks* CGameTasks::Create() { return CreateWidget<CGameTasks>(); }

CGameTasks::~CGameTasks() = default;

void CGameTasks::Init() {}

void CGameTasks::Add(int type, int goal) {
    SGameTask task;
    task.type = type;
    task.goal = goal;
    m_goals.push_back(task);
}

void CGameTasks::AddCustom(const std::string& name, int count) {
    SGameTask task;
    task.type = E_TASK_CUSTOM;
    task.name = name;
    task.goal = count;
    m_goals.push_back(task);
}

void CGameTasks::Complete(int type, int amount) { Progress(type, amount); }

void CGameTasks::Progress(int type, int amount) {
    (void)type;
    (void)amount;
}

void CGameTasks::CompleteCustom(const std::string& name, int amount) {
    (void)name;
    (void)amount;
}

void CGameTasks::UpdateGoalRow(SGameTask& goal) { (void)goal; }
