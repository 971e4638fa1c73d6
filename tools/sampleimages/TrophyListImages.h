#pragma once
#include <filesystem>

// Under an images folder: the trophy list's backs hud/trophy_list/open_back.png and
// closed_back.png, the picture of a trophy not yet earned (closed_trophy.png) and the collector's
// edition badge (lux_badge.png). The trophies' own pictures are the notices' (NoticeImages.h).
bool WriteTrophyListImages(const std::filesystem::path& folder);
