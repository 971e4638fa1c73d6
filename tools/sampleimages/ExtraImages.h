#pragma once
#include <filesystem>

// Under an images folder, the extras window's and the collectibles window's pictures:
//   lux/wallpapers/result/wallpaper_1..4.png, lux/concepts/result/concept_1..3.png (the files
//   copied out, shown as they are), lux/stickers/sticker_owl|lantern|key|moon|boat|bell|crown|leaf.png,
//   lux/collection/collection_<item>.png (twelve items), lux/lock.png, lux/collectibles/item_1..48.png and the
//   track buttons' faces hud/buttons/comics_forward/ and hud/buttons/stop/.
bool WriteExtraImages(const std::filesystem::path& folder);
