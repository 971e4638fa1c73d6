#pragma once
#include <filesystem>

// Under an images folder: the trophy window's pictures hud/trophies/trophy_4..30.png, the sticker
// window's lux/stickers/sticker_cacao.png and the credits' slideshow pictures
// credits/left_1..3.png and credits/right_1..3.png.
bool WriteNoticeImages(const std::filesystem::path& folder);
