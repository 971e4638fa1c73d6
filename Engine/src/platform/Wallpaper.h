#pragma once
#include <string>

namespace QVX::platform {

// Makes the picture at the absolute path the desktop's background through gsettings (GNOME and
// the desktops that share its keys), started with an argument vector. False when the path is
// not absolute, gsettings is missing, fails or does not finish within a few seconds.
bool SetDesktopWallpaper(const std::string& path);
// The file URI gsettings is given: "file://" and the path with everything but unreserved
// characters and "/" percent-encoded.
std::string FileUri(const std::string& path);

}  // namespace QVX::platform
