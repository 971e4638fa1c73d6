#pragma once
#include <filesystem>

// Under an images folder: the tutorial's game/tutorial/arrow.png (pointing down) and its hint
// backdrop game/tutorial/hint.png.
bool WriteTutorialImages(const std::filesystem::path& folder);
