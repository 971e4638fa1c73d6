#pragma once
#include <cstdint>
#include <functional>

// How the in-game scene's developer key opens the scene editor, which stands above gameplay:
// the editor layer installs the opener at start-up.
class CEditorHook {
public:
    using Opener = std::function<void(int32_t levelId, bool lux)>;

    // Empty removes it.
    static void Install(Opener opener);
    // False when no editor was installed.
    static bool Open(int32_t levelId, bool lux);
};
