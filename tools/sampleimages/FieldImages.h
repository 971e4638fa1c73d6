#pragma once
#include <filesystem>

// Under an images folder: the resource piles of the "night" and "day" sets
// (elements/<set>/resources/), the hover selectors (hud/selector_*.png) and the progress bar
// (hud/progress_base.png, hud/progress_fill.png).
bool WriteFieldImages(const std::filesystem::path& folder);
