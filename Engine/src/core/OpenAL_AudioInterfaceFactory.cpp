/*
 * Creates the sound output for a clip with the factory's sound manager; the object comes from new,
 * as a raw pointer.
 */
#include "core/OpenAL_AudioInterfaceFactory.h"

#include "core/OpenAL_AudioInterface.h"

namespace QVX {

platform::TheoraAudioInterface* OpenAL_AudioInterfaceFactory::CreateOutput(platform::TheoraVideoClip* clip,
                                                                           int channels, int frequency) {
    return new OpenAL_AudioInterface(clip, channels, frequency, m_sounds);
}

}  // namespace QVX
