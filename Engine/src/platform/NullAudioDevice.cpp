/*
 * Answers the whole audio interface with constants: opening fails, creation hands out id 0,
 * queries report zero or the initial state, and commands drop their arguments. No member holds
 * state, so calls may come in any order and leave nothing to release.
 */
#include "platform/NullAudioDevice.h"

namespace QVX::platform {

namespace {

class CNullAudioDevice : public IAudioDevice {
public:
    bool Open() override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    uint32_t CreateSource() override { return 0; }
    void DeleteSource(uint32_t) override {}
    uint32_t CreateBuffer() override { return 0; }
    void DeleteBuffer(uint32_t) override {}
    void SetBufferData(uint32_t, int, const void*, size_t, int) override {}
    void SetGain(uint32_t, float) override {}
    void SetPitch(uint32_t, float) override {}
    void SetLooping(uint32_t, bool) override {}
    void AttachBuffer(uint32_t, uint32_t) override {}
    void QueueBuffer(uint32_t, uint32_t) override {}
    uint32_t UnqueueBuffer(uint32_t) override { return 0; }
    int GetProcessedBuffers(uint32_t) override { return 0; }
    int GetQueuedBuffers(uint32_t) override { return 0; }
    // No source here ever leaves its first state, so this is Initial, while the OpenAL device
    // answers Stopped when it is closed or given id 0.
    ESourceState GetState(uint32_t) override { return ESourceState::Initial; }
    void Play(uint32_t) override {}
    void Pause(uint32_t) override {}
    void Stop(uint32_t) override {}
    void Rewind(uint32_t) override {}
    float GetOffsetSeconds(uint32_t) override { return 0.0f; }
};

}  // namespace

std::unique_ptr<IAudioDevice> CreateNullAudioDevice() { return std::make_unique<CNullAudioDevice>(); }

}  // namespace QVX::platform
