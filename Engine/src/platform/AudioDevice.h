#pragma once
#include <cstddef>
#include <cstdint>

namespace QVX::platform {

enum class ESourceState { Initial, Playing, Paused, Stopped };

// The sound output as the sound manager sees it: one device with its context, sources
// and buffers named by 32-bit ids, 0 meaning none. Calls on id 0 or on a closed device
// do nothing, so a game without sound hardware runs silent.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Opens the default output, makes its context current and places the listener at the
    // origin facing -z; false when there is no device.
    virtual bool Open() = 0;
    // Destroys the context before closing the device.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // A new source, or 0 once the library refuses another.
    virtual uint32_t CreateSource() = 0;
    virtual void DeleteSource(uint32_t source) = 0;
    // A new buffer, or 0 when none can be made.
    virtual uint32_t CreateBuffer() = 0;
    virtual void DeleteBuffer(uint32_t buffer) = 0;
    // 16-bit signed native-endian samples, interleaved when stereo (channels 1 or 2).
    virtual void SetBufferData(uint32_t buffer, int channels, const void* data, size_t bytes, int frequency) = 0;

    virtual void SetGain(uint32_t source, float gain) = 0;
    virtual void SetPitch(uint32_t source, float pitch) = 0;
    virtual void SetLooping(uint32_t source, bool looping) = 0;
    // Attaches one whole buffer; 0 detaches whatever the source holds.
    virtual void AttachBuffer(uint32_t source, uint32_t buffer) = 0;
    virtual void QueueBuffer(uint32_t source, uint32_t buffer) = 0;
    // The oldest played buffer taken off the queue, or 0 when none has been played.
    virtual uint32_t UnqueueBuffer(uint32_t source) = 0;
    virtual int GetProcessedBuffers(uint32_t source) = 0;
    virtual int GetQueuedBuffers(uint32_t source) = 0;
    virtual ESourceState GetState(uint32_t source) = 0;
    // Seconds played within the source's current buffer queue (0 when stopped or for id 0).
    virtual float GetOffsetSeconds(uint32_t source) = 0;

    // Starts the source; a playing source starts again from its beginning.
    virtual void Play(uint32_t source) = 0;
    virtual void Pause(uint32_t source) = 0;
    // Stops the source; every queued buffer counts as played afterwards.
    virtual void Stop(uint32_t source) = 0;
    virtual void Rewind(uint32_t source) = 0;
};

}  // namespace QVX::platform
