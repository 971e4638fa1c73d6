#pragma once
#include <filesystem>

// Under an images/hud folder: for each booster its button faces boosters/<id>/normal.png,
// over.png, clicked.png and disabled.png and its icons tools/booster_<id>.png and
// tools/booster_<id>_big.png; the button parts boosters/fill.png, ready.png and charging.png, and
// the swap button's four faces in boosters/swap/.
bool WriteBoosterImages(const std::filesystem::path& folder);
