#pragma once
#include <memory>

#include "platform/AudioDevice.h"

namespace QVX::platform {

// The device on OpenAL Soft (its backend is chosen by ALSOFT_DRIVERS / the alsoft config).
std::unique_ptr<IAudioDevice> CreateOpenALAudioDevice();

}  // namespace QVX::platform
