#pragma once
#include "platform/TheoraAudioInterfaceFactory.h"

namespace QVX {

class CSoundManager;

// Gives every video clip with sound an OpenAL_AudioInterface on the sound manager's sources.
class OpenAL_AudioInterfaceFactory : public platform::TheoraAudioInterfaceFactory {
public:
    // The manager must outlive the outputs made (null: every clip runs on its frame clock).
    explicit OpenAL_AudioInterfaceFactory(CSoundManager* sounds) : m_sounds(sounds) {}
    platform::TheoraAudioInterface* CreateOutput(platform::TheoraVideoClip* clip, int channels,
                                                 int frequency) override;

private:
    CSoundManager* m_sounds;
};

}  // namespace QVX
