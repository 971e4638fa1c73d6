#pragma once
#include <filesystem>

// Under an images folder: the title's backdrop, lightning and sky flash, the emblem, the chasing
// lights (title/blue_light.png, yellow_light.png), the turning leaf's ten frames (title/leaf/1..10.png,
// and the same frames side by side in title/leaf.png) and the leaf spots' clear mask
// (effects/mask_transparent.png).
bool WriteTitleImages(const std::filesystem::path& folder);
