#pragma once
#include <string>

// Shared by the home building, the cellar, the two houses and the guard tower.

// The skin whose folder holds the pictures: the object's skin, or "night" when the folder
// "images/elements/<skin><folder>" does not exist.
std::string HomeBuildingSkin(const std::string& skin, const std::string& folder);
// "images/elements/<skin><piece><level>.png".
std::string HomeLevelPicture(const std::string& skin, const std::string& piece, int level);
// An error on the console and in the log.
void ReportHomeError(const std::string& message);
