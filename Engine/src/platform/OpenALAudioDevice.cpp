/*
 * Drives OpenAL through one device and one context, which Open makes current and Close takes down.
 * The other calls act on the current context and name sources and buffers by OpenAL's own ids,
 * with 0 standing for no object. Until Open succeeds, and again after Close, they do nothing or
 * return a neutral value, so callers need no check of their own. Sound goes in through
 * CreateBuffer and SetBufferData, then reaches a source either by AttachBuffer as one whole or by
 * QueueBuffer and UnqueueBuffer as a stream.
 */
#include "platform/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace QVX::platform {

class COpenALAudioDevice : public IAudioDevice {
public:
    COpenALAudioDevice() = default;
    ~COpenALAudioDevice() override;
    COpenALAudioDevice(const COpenALAudioDevice&) = delete;
    COpenALAudioDevice& operator=(const COpenALAudioDevice&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return m_context != nullptr; }

    uint32_t CreateSource() override;
    void DeleteSource(uint32_t source) override;
    uint32_t CreateBuffer() override;
    void DeleteBuffer(uint32_t buffer) override;
    void SetBufferData(uint32_t buffer, int channels, const void* data, size_t bytes, int frequency) override;

    void SetGain(uint32_t source, float gain) override;
    void SetPitch(uint32_t source, float pitch) override;
    void SetLooping(uint32_t source, bool looping) override;
    void AttachBuffer(uint32_t source, uint32_t buffer) override;
    void QueueBuffer(uint32_t source, uint32_t buffer) override;
    uint32_t UnqueueBuffer(uint32_t source) override;
    int GetProcessedBuffers(uint32_t source) override;
    int GetQueuedBuffers(uint32_t source) override;
    ESourceState GetState(uint32_t source) override;
    float GetOffsetSeconds(uint32_t source) override;

    void Play(uint32_t source) override;
    void Pause(uint32_t source) override;
    void Stop(uint32_t source) override;
    void Rewind(uint32_t source) override;

private:
    // Both pointers are set or both are null between calls, so a test of m_context is enough to
    // tell whether the device is open.
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

COpenALAudioDevice::~COpenALAudioDevice() { Close(); }

bool COpenALAudioDevice::Open() {
    // A second Open keeps the running context, so existing source and buffer ids stay valid.
    if (m_context) return true;
    m_device = alcOpenDevice(nullptr);
    if (!m_device) return false;
    m_context = alcCreateContext(m_device, nullptr);
    // A context that was made but could not become current is destroyed before its device is
    // closed, and both pointers return to null so that a later Open starts afresh.
    if (!m_context || !alcMakeContextCurrent(m_context)) {
        if (m_context) alcDestroyContext(m_context);
        m_context = nullptr;
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    // The first three numbers are the direction the listener faces, down the negative z axis, and
    // the last three are its up vector.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    // OpenAL keeps an error until it is read, so this drops one left by the listener setup.
    alGetError();
    return true;
}

void COpenALAudioDevice::Close() {
    // The context goes first: closing a device that still has one fails.
    if (m_context) {
        // The context is released from being current first, because OpenAL does not allow a
        // current context to be destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
}

uint32_t COpenALAudioDevice::CreateSource() {
    if (!m_context) return 0;
    // Clears an older error, perhaps left by a setter that reads none, so that the check after the
    // generation judges this call alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    return id;
}

void COpenALAudioDevice::DeleteSource(uint32_t source) {
    if (!m_context || source == 0) return;
    ALuint id = source;
    alDeleteSources(1, &id);
    // Reads the error away so that a refused deletion does not linger.
    alGetError();
}

uint32_t COpenALAudioDevice::CreateBuffer() {
    if (!m_context) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    return id;
}

void COpenALAudioDevice::DeleteBuffer(uint32_t buffer) {
    if (!m_context || buffer == 0) return;
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
    alGetError();
}

void COpenALAudioDevice::SetBufferData(uint32_t buffer, int channels, const void* data, size_t bytes, int frequency) {
    if (!m_context || buffer == 0) return;
    // Samples are taken as 16-bit; one channel means mono and any other count is uploaded as
    // stereo. A stereo frame is thus 4 bytes, and 44100 frames take 176400 bytes.
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), frequency);
    alGetError();
}

void COpenALAudioDevice::SetGain(uint32_t source, float gain) {
    if (!m_context || source == 0) return;
    alSourcef(source, AL_GAIN, gain);
}

void COpenALAudioDevice::SetPitch(uint32_t source, float pitch) {
    if (!m_context || source == 0) return;
    alSourcef(source, AL_PITCH, pitch);
}

void COpenALAudioDevice::SetLooping(uint32_t source, bool looping) {
    if (!m_context || source == 0) return;
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void COpenALAudioDevice::AttachBuffer(uint32_t source, uint32_t buffer) {
    if (!m_context || source == 0) return;
    // Buffer 0 is let through here on purpose of the API: OpenAL takes it as a request to detach
    // whatever the source holds.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alGetError();
}

void COpenALAudioDevice::QueueBuffer(uint32_t source, uint32_t buffer) {
    if (!m_context || source == 0 || buffer == 0) return;
    ALuint id = buffer;
    alSourceQueueBuffers(source, 1, &id);
    alGetError();
}

// Takes the oldest processed buffer off the queue and returns its id for refilling. OpenAL refuses
// when none has been processed, which comes back as 0, so GetProcessedBuffers tells how many calls
// can succeed.
uint32_t COpenALAudioDevice::UnqueueBuffer(uint32_t source) {
    if (!m_context || source == 0) return 0;
    alGetError();
    ALuint id = 0;
    alSourceUnqueueBuffers(source, 1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    return id;
}

int COpenALAudioDevice::GetProcessedBuffers(uint32_t source) {
    if (!m_context || source == 0) return 0;
    ALint n = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &n);
    return n;
}

int COpenALAudioDevice::GetQueuedBuffers(uint32_t source) {
    if (!m_context || source == 0) return 0;
    ALint n = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &n);
    return n;
}

// The offset counts from the start of the buffers still queued, not from the start of the stream:
// unqueueing a processed half-second buffer lowers it by 0.5.
float COpenALAudioDevice::GetOffsetSeconds(uint32_t source) {
    if (!m_context || source == 0) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

ESourceState COpenALAudioDevice::GetState(uint32_t source) {
    if (!m_context || source == 0) return ESourceState::Stopped;
    // Starts as Stopped so that a query that fails and writes nothing still gives a defined
    // answer.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_INITIAL: return ESourceState::Initial;
        case AL_PLAYING: return ESourceState::Playing;
        case AL_PAUSED: return ESourceState::Paused;
        default: return ESourceState::Stopped;
    }
}

// OpenAL resumes a paused source where it stood, but starts a playing one again from the
// beginning.
void COpenALAudioDevice::Play(uint32_t source) {
    if (m_context && source != 0) alSourcePlay(source);
}

void COpenALAudioDevice::Pause(uint32_t source) {
    if (m_context && source != 0) alSourcePause(source);
}

// Stopping marks the source's queued buffers as processed, so they can then be unqueued.
void COpenALAudioDevice::Stop(uint32_t source) {
    if (m_context && source != 0) alSourceStop(source);
}

// Unlike Stop, this leaves the source in the Initial state.
void COpenALAudioDevice::Rewind(uint32_t source) {
    if (m_context && source != 0) alSourceRewind(source);
}

std::unique_ptr<IAudioDevice> CreateOpenALAudioDevice() { return std::make_unique<COpenALAudioDevice>(); }

}  // namespace QVX::platform
