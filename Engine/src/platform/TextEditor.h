#pragma once
#include <string>
#include <vector>

namespace QVX::platform {

// The argument vector that edits the file: $VISUAL, else $EDITOR, each split at blanks (no
// shell, so quotes and variables are not read), else xdg-open. Empty variables count as unset.
std::vector<std::string> TextEditorCommand(const std::string& file, const char* visual, const char* editor);
// Starts the user's editor on the file and waits for it to end; false, with the reason in
// `error`, when it cannot be started or ends with a failure.
bool EditFileAndWait(const std::string& file, std::string& error);

}  // namespace QVX::platform
