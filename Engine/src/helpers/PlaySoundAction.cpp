#include "helpers/PlaySoundAction.h"

#include <utility>

#include "core/Logger.h"

namespace QVX::stratum::helpers {

CPlaySoundAction::CPlaySoundAction(const std::string& soundId, SoundPlayer player)
    : m_soundId(soundId), m_player(std::move(player)) {
    if (!m_player) GetLog().WriteError("sound action for '" + soundId + "' has no sound player; it plays nothing");
}

void CPlaySoundAction::Start() {
    CBaseAction::Start();
    Play();
}

void CPlaySoundAction::Finish() { Play(); }

void CPlaySoundAction::Reset() {
    CBaseAction::Reset();
    m_played = false;
}

void CPlaySoundAction::Play() {
    if (m_played) return;
    m_played = true;
    if (m_player) m_player(m_soundId);
}

}  // namespace QVX::stratum::helpers
