#pragma once
#include <filesystem>

// Under the resource root: the splash pictures Branch/1.jpg and Branch/2.png.
bool WriteSplashImages(const std::filesystem::path& folder);
