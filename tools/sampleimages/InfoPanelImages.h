#pragma once
#include <filesystem>

// Under an images folder: the info panel's nine-patch backdrop hud/info_panel.png, its item icons
// hud/tools/<item>.png (the five resources and the sample levels' inventory items), the quest
// mark's looks hud/quest_mark/waiting.png and ready.png, and the help mark's hud/help_mark/glow.png
// and arrow.png.
bool WriteInfoPanelImages(const std::filesystem::path& folder);
