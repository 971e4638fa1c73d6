#pragma once
#include <filesystem>

// Under an images folder: the level map's pictures (map/): the two backdrops, the marker's four
// faces, the pointer ring, a star, a road stone and the lux map's lock.
bool WriteMapImages(const std::filesystem::path& folder);
