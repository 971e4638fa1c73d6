#pragma once

namespace QVX::platform {

class TheoraAudioInterface;
class TheoraVideoClip;

// Makes the sound output of each clip that has sound; the video manager owns it.
class TheoraAudioInterfaceFactory {
public:
    virtual ~TheoraAudioInterfaceFactory() = default;
    // A new output the clip will own; null plays the clip silent on its own clock.
    virtual TheoraAudioInterface* CreateOutput(TheoraVideoClip* clip, int channels, int frequency) = 0;
};

}  // namespace QVX::platform
