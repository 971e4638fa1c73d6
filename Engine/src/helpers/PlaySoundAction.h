#pragma once
#include <string>

#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Plays a named sound of the engine's sound service when the queue reaches it (or when the
// queue is stopped before that); an unknown name plays nothing.
class CPlaySoundAction : public CBaseAction {
public:
    explicit CPlaySoundAction(const std::string& soundId);

    void Start() override;
    // Plays unless Start already did.
    void Finish() override;
    void Reset() override;

    const std::string& GetSoundId() const { return m_soundId; }

private:
    void Play();

    std::string m_soundId;
    bool m_played = false;
};

}  // namespace QVX::stratum::helpers
