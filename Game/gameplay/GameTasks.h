#pragma once
#include <deque>
#include <string>

#include "gameplay/GameTask.h"
#include "ui/BaseWidget.h"

// The level's goal list: a row per goal in the HUD's goal panel (scene child 303), advanced by the
// stock and the inventory; when the last goal is reached the scene hears that all are done.
class CGameTasks : public QVX::stratum::ui::CBaseWidget {
public:
    static CGameTasks* Create();

    void Init() override;

    // A goal of type 1 to 6; resource goals start from the stock's counter.
    void Add(int type, int goal);
    // A named goal, current 0.
    void AddCustom(const std::string& name, int count);
    // Progress with the type and the amount.
    void Complete(int type, int amount);
    // The first goal of the type moves by the amount (which may be negative).
    virtual void Progress(int type, int amount);
    // The first goal of the name moves by the amount.
    virtual void CompleteCustom(const std::string& name, int amount);
    void UpdateGoalRow(SGameTask& goal);

    const std::deque<SGameTask>& GetGoals() const { return m_goals; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGameTasks() = default;
    ~CGameTasks() override;

private:
    std::deque<SGameTask> m_goals;
};
