#pragma once
#include <string>

namespace QVX::platform {

// Folders of the user and of the program, as UTF-8 paths without a trailing "/".

// Folder of the running program, from /proc/self/exe; empty when it cannot be read.
std::string ExecutableFolder();
bool IsFolder(const std::string& path);
// Creates one folder level (mode 0755); true when it exists afterwards.
bool MakeFolder(const std::string& path);
bool ChangeFolder(const std::string& path);
// $XDG_DATA_HOME, else ~/.local/share (not created).
std::string AppDataFolder();
// The XDG documents folder from user-dirs.dirs, else ~/Documents.
std::string DocumentsFolder();
// $XDG_RUNTIME_DIR, else a private per-user folder under the temporary folder
// (created 0700 and checked to be ours); empty when no safe folder is found.
std::string RuntimeFolder();

}  // namespace QVX::platform
