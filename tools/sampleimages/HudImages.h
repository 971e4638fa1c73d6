#pragma once
#include <filesystem>

// Under an images/hud folder: the goal rows' task/separator.png, the goal panel's task/bar.png and
// the stock counters' icons resources/food.png, wood.png, stone.png, iron.png and gold.png, the
// order arrow arrow_apply.png and the blocked route's dot wrong_point.png.
bool WriteHudImages(const std::filesystem::path& folder);
