#pragma once
#include <string>
#include <vector>

// Edits scripts in the developer's own text editor: each script goes to a scratch file beside the
// resource folder ("Tools/notepad/tmp/"), the editor runs on all of them and is waited for, and
// each file read back replaces its script.
class COutsideScriptEditor {
public:
    struct SScript {
        std::string fileName;  // "click.lua"
        std::string* text;     // read from and written back
    };

    // Writes the scripts in order, starts the editor on the files named in commandOrder (names of
    // `scripts`; empty: the scripts' order), waits, and reads each back. The scratch files are removed
    // and the game's window raised afterwards. False, reported on the console and in the log, when
    // no edit took place (a file that cannot be written starts nothing); the scripts are then as
    // they were.
    static bool Edit(const std::vector<SScript>& scripts, const std::vector<std::string>& commandOrder);
    // The absolute scratch folder, ending in '/': "Tools/notepad/tmp/" beside the resource folder.
    static std::string ScratchFolder();
};
