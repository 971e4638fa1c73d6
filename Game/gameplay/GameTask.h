#pragma once
#include <string>

namespace QVX::stratum::ui {
class CTextWidget;
class CImageWidget;
}  // namespace QVX::stratum::ui

// Goal types: the five base resources, then a named item.
enum ETaskType : int {
    E_TASK_FOOD = 1,
    E_TASK_WOOD = 2,
    E_TASK_GOLD = 3,
    E_TASK_STONE = 4,
    E_TASK_IRON = 5,
    E_TASK_CUSTOM = 6,
};

// One goal of the level's goal list.
struct SGameTask {
    int type = 0;
    // For named goals "task_" and the item id; empty for resource goals.
    std::string name;
    int goal = 0;
    int current = 0;
    // The row's looks, null until it is first drawn.
    QVX::stratum::ui::CTextWidget* text = nullptr;
    QVX::stratum::ui::CImageWidget* separator = nullptr;
};
