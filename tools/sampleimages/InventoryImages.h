#pragma once
#include <filesystem>

// Under an images/hud folder: the inventory bar's slot backdrop inventory/slot.png (48 px, a
// dark rounded tile) and craft/item_infinite.png, the slot's look once a count reaches 999 (the
// same tile with a gold infinity sign), and the icons of the scripts' items key and herb
// (tools/key.png, tools/herb.png).
bool WriteInventoryImages(const std::filesystem::path& folder);
