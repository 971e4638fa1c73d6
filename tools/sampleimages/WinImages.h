#pragma once
#include <filesystem>

// Under an images folder: the win window's game/win/star.png and star_empty.png, and the in-game
// scene's fade cover hud/fade_cover.png.
bool WriteWinImages(const std::filesystem::path& folder);
