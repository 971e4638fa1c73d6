#pragma once
#include <string>

// One queued line of a story dialogue.
struct SDialogRemark {
    // A new picture for the speaking side; empty keeps the one shown.
    std::string speakerPortrait;
    // A new picture for the other side; empty keeps the one shown.
    std::string oppositePortrait;
    // The left speaker talks (left bubble); else the right one.
    bool left = true;
    // Already looked up in the string table.
    std::u16string text;
    // How long the bubble stays in place before it slides out.
    float seconds = 0.0f;
};
