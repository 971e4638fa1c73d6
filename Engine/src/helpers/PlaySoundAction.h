#pragma once
#include <functional>
#include <string>

#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Plays a named sound when the queue reaches it (or when the queue is stopped before that).
class CPlaySoundAction : public CBaseAction {
public:
    // Looks the name up among the named sounds and plays it; an unknown name plays nothing.
    using SoundPlayer = std::function<void(const std::string& soundId)>;

    CPlaySoundAction(const std::string& soundId, SoundPlayer player);

    void Start() override;
    // Plays unless Start already did.
    void Finish() override;
    void Reset() override;

    const std::string& GetSoundId() const { return m_soundId; }

private:
    void Play();

    std::string m_soundId;
    SoundPlayer m_player;
    bool m_played = false;
};

}  // namespace QVX::stratum::helpers
