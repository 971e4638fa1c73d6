#pragma once
#include <filesystem>

// Under the data folder: the preloader's seal once per language, in
// localization/<language>/images/level_preloader/seal.png (English and German, told apart by their
// colours and the letters drawn on them), and the edition's mark the preloader asks for through the
// edition remap, images/editions/desktop_paid/edition_mark.png.
bool WriteLocaleImages(const std::filesystem::path& folder);
