/*
 * Start and Finish both end in Play, and the m_played flag lets only the first of them through
 * until Reset.
 */
#include "helpers/PlaySoundAction.h"

#include "core/EngineServices.h"
#include "core/SoundManager.h"

namespace QVX::stratum::helpers {

CPlaySoundAction::CPlaySoundAction(const std::string& soundId) : m_soundId(soundId) {}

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
    // Set before the service lookup, so a missing service is reported once per run.
    m_played = true;
    if (CSoundManager* sounds = SEngineServices::Get().sounds) sounds->Play(m_soundId);
    else SEngineServices::ReportMissing("sound service", "'" + m_soundId + "' not played");
}

}  // namespace QVX::stratum::helpers
