#pragma once
#include <filesystem>

// Under an images/hud folder, in crafting/: the panel's backdrop panel.png, the recipe button's
// four faces recipe/<face>.png, the ingredient slot slot.png, the craft window's strip place
// place.png, and the HUD profession buttons' four faces profession_<p>/<face>.png for p 0 to 2.
bool WriteCraftImages(const std::filesystem::path& folder);
