/*
 * Builds the profile slots and the default profile, then hands both to the manager in a single
 * call that moves their ownership to it.
 */
#include "frontend/SetupPlayers.h"

#include <memory>
#include <vector>

#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "frontend/RunnerPlayer.h"

namespace {

// "players_count" comes from an editable file; each slot is a file name and a list row.
constexpr int kMaxPlayers = 100;

}  // namespace

void SetupPlayers(QVX::CPlayersManager& players, int count) {
    if (count < 0 || count > kMaxPlayers) {
        QVX::GetLog().WriteError("players_count " + std::to_string(count) + " is outside 0 .. " +
                                 std::to_string(kMaxPlayers) + "; " + std::to_string(count < 0 ? 0 : kMaxPlayers) +
                                 " slots are made");
        // A count of -5 becomes 0 and 250 becomes 100; with 0 the manager still receives a default
        // profile.
        count = count < 0 ? 0 : kMaxPlayers;
    }
    std::vector<std::unique_ptr<QVX::CBasePlayer>> slots;
    for (int i = 0; i < count; ++i) slots.push_back(std::make_unique<CRunnerPlayer>());
    auto defaultPlayer = std::make_unique<CRunnerPlayer>();
    // Reset comes before the name, so the empty name is what remains.
    defaultPlayer->Reset();
    defaultPlayer->SetName(u"");
    players.SetPlayers(std::move(slots), std::move(defaultPlayer));
}
