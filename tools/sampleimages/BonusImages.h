#pragma once
#include <filesystem>

// The big item icons under an images/hud folder, tools/<item>_big.png (48 px, the resource
// pop-ups'), for the five resources and the sample game's inventory items.
bool WriteToolIcons(const std::filesystem::path& folder);
// The bonus bar under an images/hud folder: bonus/bar_base.png and bar_fill.png, the slots'
// round button faces (bonus/button/), and per bonus 0 to 2 its charging look, its ready look
// and the fill that rises over the charging look.
bool WriteBonusImages(const std::filesystem::path& folder);
