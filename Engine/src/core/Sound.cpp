#include "core/Sound.h"

#include "core/Logger.h"
#include "core/SoundManager.h"

namespace QVX {

using platform::ESourceState;

CSound::CSound(CSoundManager& manager) : m_manager(manager) {}

CSound::~CSound() {
    Stop();
    FinishFill(false);
    m_manager.GetDevice().DeleteBuffer(m_buffer);
    m_decoder.Close();
}

bool CSound::Load(const std::string& path, bool looped, bool streamed, float volume) {
    Prepare(path, looped, streamed, volume);
    return m_pending && Complete(Read(m_manager, path, streamed));
}

void CSound::Prepare(const std::string& path, bool looped, bool streamed, float volume) {
    m_looped = looped;
    m_streamed = streamed;
    m_volume = volume;
    m_path = path;
    const size_t dot = path.rfind('.');
    m_pending = dot != std::string::npos && path.compare(dot + 1, std::string::npos, "ogg") == 0;
}

namespace {

// Opens the decoder on the bytes; says why a file cannot play.
bool OpenPlayable(COggDecoder& decoder, const SSoundFile& file, const std::string& path) {
    if (!decoder.Open(file.data, file.size)) {
        GetLog().Write("Error: this is not OGG file! " + path);
        return false;
    }
    if (decoder.GetChannels() > 2) {
        // The output takes mono or stereo frames only; more channels would play as noise.
        GetLog().WriteError("Sound " + path + " has " + std::to_string(decoder.GetChannels()) +
                            " channels; only mono and stereo sounds play");
        decoder.Close();
        return false;
    }
    return true;
}

}  // namespace

CSound::SRead CSound::Read(CSoundManager& manager, const std::string& path, bool streamed) {
    SRead read;
    read.file = manager.LoadFile(path);
    if (!read.file.data || read.file.size == 0) return {};
    // A stream's decoder is opened once, by Complete: opening sets up the codebooks, which costs.
    if (!streamed) {
        COggDecoder decoder;
        if (!OpenPlayable(decoder, read.file, path)) return {};
        read.channels = decoder.GetChannels();
        read.frequency = decoder.GetFrequency();
        read.pcm = decoder.ReadAll();
        // Played from a buffer: the file's bytes are not needed again.
        decoder.Close();
        read.file = {};
    }
    read.ok = true;
    return read;
}

bool CSound::Complete(SRead read) {
    m_pending = false;
    if (!read.ok) return false;
    if (m_streamed) {
        // A stream keeps its bytes for its life: it decodes from them while it plays.
        m_file = std::move(read.file);
        if (!OpenPlayable(m_decoder, m_file, m_path)) {
            m_file = {};
            return false;
        }
        m_channels = m_decoder.GetChannels();
        m_frequency = m_decoder.GetFrequency();
    } else {
        m_channels = read.channels;
        m_frequency = read.frequency;
        m_buffer = m_manager.GetDevice().CreateBuffer();
        if (m_buffer != 0 && !read.pcm.empty())
            m_manager.GetDevice().SetBufferData(m_buffer, m_channels, read.pcm.data(), read.pcm.size(), m_frequency);
    }
    m_loaded = true;
    return true;
}

CSound::SFill CSound::Decode(COggDecoder& decoder, bool looped, uint32_t buffer, size_t bytes) {
    SFill fill;
    fill.buffer = buffer;
    fill.pcm.resize(bytes);
    size_t done = decoder.Read(fill.pcm.data(), bytes);
    // A loop goes on from its first sample inside the same block, so even a file shorter
    // than the queue keeps it full and the join has no gap.
    while (done < bytes && looped) {
        if (!decoder.Rewind()) break;
        const size_t got = decoder.Read(fill.pcm.data() + done, bytes - done);
        if (got == 0) break;  // nothing decodable at all: give up rather than spin
        done += got;
    }
    fill.ended = done < bytes;
    fill.pcm.resize(done);
    return fill;
}

size_t CSound::FillBuffer(uint32_t buffer, size_t bytes) {
    SFill fill = Decode(m_decoder, m_looped, buffer, bytes);
    const size_t done = fill.pcm.size();
    QueueFill(std::move(fill));
    return done;
}

bool CSound::QueueFill(SFill fill) {
    if (fill.ended) m_streamEnded = true;
    if (fill.pcm.empty() || fill.buffer == 0 || m_source == 0) return false;
    auto& device = m_manager.GetDevice();
    device.SetBufferData(fill.buffer, m_channels, fill.pcm.data(), fill.pcm.size(), m_frequency);
    device.QueueBuffer(m_source, fill.buffer);
    return true;
}

void CSound::StartFill() {
    if (m_fill.valid() || m_streamEnded || m_waitingBuffers.empty()) return;
    const uint32_t buffer = m_waitingBuffers.front();
    m_waitingBuffers.erase(m_waitingBuffers.begin());
    m_fill = std::async(std::launch::async, &CSound::Decode, std::ref(m_decoder), m_looped, buffer, kStreamBufferBytes);
}

void CSound::FinishFill(bool keep) {
    if (!m_fill.valid()) return;
    SFill fill = m_fill.get();
    if (keep) QueueFill(std::move(fill));
}

void CSound::RewindStream() {
    FinishFill(false);
    m_waitingBuffers.clear();
    m_decoder.Rewind();
    m_streamEnded = false;
}

void CSound::ApplyGain() { m_manager.GetDevice().SetGain(m_source, m_volume * m_groupVolume); }

void CSound::SetGroupVolume(float gain) {
    m_groupVolume = gain;
    if (m_source != 0) ApplyGain();
}

void CSound::DeleteStreamBuffers() {
    for (uint32_t& b : m_streamBuffers) {
        m_manager.GetDevice().DeleteBuffer(b);
        b = 0;
    }
}

void CSound::Play() {
    if (m_pending) Complete(Read(m_manager, m_path, m_streamed));
    if (!m_loaded) return;
    auto& device = m_manager.GetDevice();
    m_pausedByFocus = false;
    // A stream that ran to its end but was not yet given back would replay its tail only.
    if (m_streamed && m_source != 0 && m_streamEnded && device.GetState(m_source) == ESourceState::Stopped) Stop();
    if (m_source == 0) {
        m_source = m_manager.AcquireSource();
        if (m_source == 0) return;  // every source is busy: this sound stays silent
        device.SetPitch(m_source, 1.0f);
        ApplyGain();
        if (m_streamed) {
            device.SetLooping(m_source, false);
            for (uint32_t& b : m_streamBuffers) b = device.CreateBuffer();
            for (m_streamStarted = 0; m_streamStarted < kStreamStartBuffers; ++m_streamStarted) {
                const uint32_t b = m_streamBuffers[m_streamStarted];
                if (b != 0 && !m_streamEnded) FillBuffer(b, kStreamBufferBytes);
            }
            // The next block is decoded while the game goes on; the first update queues it.
            if (m_streamStarted < kStreamBuffers) {
                const uint32_t b = m_streamBuffers[m_streamStarted++];
                if (b != 0) m_waitingBuffers.push_back(b);
            }
            StartFill();
        } else {
            device.SetLooping(m_source, m_looped);
            device.AttachBuffer(m_source, m_buffer);
        }
    }
    ApplyGain();
    if (m_streamed) {
        if (device.GetState(m_source) == ESourceState::Playing) return;
        // Only the source is reset: the queued buffers stay, so the stream starts from them.
        device.Stop(m_source);
        device.Rewind(m_source);
    }
    device.Play(m_source);
}

void CSound::Stop() {
    m_pausedByFocus = false;
    if (m_source == 0) return;
    auto& device = m_manager.GetDevice();
    device.Stop(m_source);
    if (m_streamed) {
        FinishFill(false);
        // A stopped source counts every queued buffer as played, so all can be taken off.
        for (int n = device.GetQueuedBuffers(m_source); n > 0; --n) {
            if (device.UnqueueBuffer(m_source) == 0) break;
        }
        device.AttachBuffer(m_source, 0);
        DeleteStreamBuffers();
        RewindStream();
    }
    device.AttachBuffer(m_source, 0);
    m_manager.ReleaseSource(m_source);
    m_source = 0;
}

void CSound::Update() {
    if (!m_loaded || m_source == 0) return;
    auto& device = m_manager.GetDevice();
    if (!m_streamed) {
        // A paused sound keeps its source; a finished one gives it back.
        const ESourceState state = device.GetState(m_source);
        if (state == ESourceState::Stopped || state == ESourceState::Initial) {
            device.AttachBuffer(m_source, 0);
            m_manager.ReleaseSource(m_source);
            m_source = 0;
        }
        return;
    }
    // The block decoded since the last update first, then the played buffers wait for theirs.
    FinishFill(true);
    for (int processed = device.GetProcessedBuffers(m_source); processed > 0; --processed) {
        const uint32_t b = device.UnqueueBuffer(m_source);
        if (b == 0) break;
        m_waitingBuffers.push_back(b);
    }
    if (m_streamStarted < kStreamBuffers) {
        const uint32_t b = m_streamBuffers[m_streamStarted++];
        if (b != 0) m_waitingBuffers.push_back(b);
    }
    StartFill();
    if (device.GetState(m_source) != ESourceState::Stopped) return;
    // The queue ran dry while the game was busy: the block on its way goes in at once.
    if (device.GetQueuedBuffers(m_source) == 0) FinishFill(true);
    if (device.GetQueuedBuffers(m_source) > 0) {
        // The queue ran dry while the game was busy; go on with what is queued now.
        device.Play(m_source);
    } else {
        Stop();
    }
}

bool CSound::IsPlaying() const {
    if (m_source == 0) return false;
    const ESourceState state = m_manager.GetDevice().GetState(m_source);
    return state == ESourceState::Playing || state == ESourceState::Paused;
}

void CSound::PauseForFocus() {
    if (m_source == 0) return;
    auto& device = m_manager.GetDevice();
    if (device.GetState(m_source) != ESourceState::Playing) return;
    m_pausedByFocus = true;
    device.Pause(m_source);
}

void CSound::ResumeFromFocus() {
    if (!m_pausedByFocus) return;
    m_pausedByFocus = false;
    if (m_source != 0) m_manager.GetDevice().Play(m_source);
}

}  // namespace QVX
