#pragma once
#include <string>

namespace QVX::platform {

// User folders beyond the data folder (platform/Files.h), as UTF-8 paths without a trailing "/".

// The XDG documents folder from user-dirs.dirs, else ~/Documents.
std::string DocumentsFolder();
// $XDG_RUNTIME_DIR, else a private per-user folder under the temporary folder
// (created 0700 and checked to be ours); empty when no safe folder is found.
std::string RuntimeFolder();
// $XDG_STATE_HOME, else ~/.local/state (not created): where logs belong.
std::string StateFolder();

}  // namespace QVX::platform
