#pragma once
#include <filesystem>

// Under an images folder: the comics player's comics/backdrop.png and the opening comics'
// frames comics/start_1.png to start_3.png and comics/start_lux_1.png, start_lux_2.png.
bool WriteComicsImages(const std::filesystem::path& folder);
