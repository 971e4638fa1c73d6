#pragma once
#include <filesystem>

// Under an images folder: the story dialogue's game/dialog/backdrop.png, bubble.png and the
// portraits hero.png, hero_glad.png, companion.png and master.png.
bool WriteDialogImages(const std::filesystem::path& folder);
