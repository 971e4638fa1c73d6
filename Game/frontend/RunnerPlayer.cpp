#include "frontend/RunnerPlayer.h"

#include <pugixml.hpp>

#include "core/GameApplication.h"

void CRunnerPlayer::Reset() {
    QVX::CBasePlayer::Reset();
    SetFullscreen(true);
    SetCustomCursor(true);
    if (QVX::CLocalization* strings = QVX::CGameApplication::GetLocalization())
        SetName(strings->GetText("common_default_player_name"));
}

void CRunnerPlayer::Save(pugi::xml_node& document) {
    QVX::CBasePlayer::Save(document);
    document.append_child("runner");
}

void CRunnerPlayer::Load(const pugi::xml_node& document) {
    QVX::CBasePlayer::Load(document);
    // The game's progress is read from "runner" once it has any.
}
