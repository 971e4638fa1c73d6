#pragma once
#include <filesystem>

// Under an images folder: the strategy guide's level pictures (lux/sg/strategy/tarn/1..45.jpg and
// lux/sg/strategy/lux/1..15.jpg), its link button's four faces (lux/sg/link/), and its scroll
// bars' base, fill and thumb (lux/sg/slider_base.png, lux/sg/slider_fill.png, lux/sg/thumb/).
bool WriteGuideImages(const std::filesystem::path& folder);
