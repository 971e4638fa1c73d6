#include "gameplay/EditorHook.h"

#include <utility>

namespace {

CEditorHook::Opener& Installed() {
    static CEditorHook::Opener opener;
    return opener;
}

}  // namespace

void CEditorHook::Install(Opener opener) { Installed() = std::move(opener); }

bool CEditorHook::Open(int32_t levelId, bool lux) {
    // A copy: opening replaces the scene whose key called this.
    const Opener opener = Installed();
    if (!opener) return false;
    opener(levelId, lux);
    return true;
}
