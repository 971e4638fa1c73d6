#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QVX {

// Decodes an OGG Vorbis file held in memory into 16-bit signed little-endian samples.
// The bytes are read in place: they must outlive the decoder (streams read while playing).
class COggDecoder {
public:
    COggDecoder();
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // False when the bytes are not an OGG Vorbis stream; the decoder then stays closed.
    bool Open(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const;

    int GetChannels() const { return m_channels; }
    int GetFrequency() const { return m_frequency; }

    // Decodes up to `bytes` bytes into out, skipping holes in the stream; returns how many
    // were written. Fewer than asked means the end (or an unreadable rest) was reached.
    size_t Read(uint8_t* out, size_t bytes);
    // The whole rest of the stream.
    std::vector<uint8_t> ReadAll();
    // Back to the first sample.
    bool Rewind();

private:
    struct SState;
    std::unique_ptr<SState> m_state;
    int m_channels = 0;
    int m_frequency = 0;
};

}  // namespace QVX
