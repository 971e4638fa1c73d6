#pragma once
#include <memory>

#include "platform/AudioDevice.h"

namespace QVX::platform {

// A device that never opens: every call does nothing. For sound managers that must stay silent
// without touching the sound hardware (one made by a script).
std::unique_ptr<IAudioDevice> CreateNullAudioDevice();

}  // namespace QVX::platform
