#pragma once
#include <string>
#include <vector>

namespace QVX::platform {

// The argument vectors that edit the files, run one after the other: $VISUAL, else $EDITOR, each
// split at blanks (no shell, so quotes and variables are not read), with every file in order, as
// one run. Empty variables count as unset. Without either, xdg-open, which opens one file a run.
std::vector<std::vector<std::string>> TextEditorCommands(const std::vector<std::string>& files, const char* visual,
                                                         const char* editor);
// The single run that edits one file.
std::vector<std::string> TextEditorCommand(const std::string& file, const char* visual, const char* editor);
// Starts the user's editor on the files and waits for it to end; false, with the reason in
// `error`, when it cannot be started or ends with a failure. The caller's window is not raised:
// the platform layer does not know it.
bool EditFilesAndWait(const std::vector<std::string>& files, std::string& error);
bool EditFileAndWait(const std::string& file, std::string& error);

}  // namespace QVX::platform
