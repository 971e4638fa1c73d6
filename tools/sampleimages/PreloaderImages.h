#pragma once
#include <filesystem>
#include <vector>

// Under an images folder: the level preloader's backdrop, sketch frame and loading mark
// (level_preloader/), and one sketch per level id (level_preloader/sketches/<id>.png; with lux
// ids also lux/level_preloader/<id>.png).
bool WritePreloaderImages(const std::filesystem::path& folder, const std::vector<int>& levels,
                          const std::vector<int>& luxLevels);
