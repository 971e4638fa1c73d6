/*
 * Asks the players manager for its player; without a manager, or with a player of another class,
 * the result is null.
 */
#include "gameplay/GameProfile.h"

#include "core/BasePlayer.h"
#include "core/GameApplication.h"
#include "core/PlayersManager.h"

IGameProfile* IGameProfile::GetCurrent() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) return nullptr;
    return dynamic_cast<IGameProfile*>(players->GetCurrentPlayer());
}
