/*
 * Feeds a Vorbis file held in memory to vorbisfile through callbacks and returns 16-bit PCM. Open
 * prepares a separate state and keeps it once the stream's format has been checked, so a non-null
 * m_state means an open stream. Read does the decoding and ReadAll repeats it; both advance the
 * one position inside that state, which Rewind sets back.
 */
#include "core/OggDecoder.h"

#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace QVX {

namespace {

// Where vorbisfile's reads stand in the file's bytes.
struct SMemoryCursor {
    const uint8_t* cursor = nullptr;
    const uint8_t* start = nullptr;
    size_t size = 0;
};

size_t OggMemoryRead(void* dst, size_t size, size_t count, void* source) {
    auto* m = static_cast<SMemoryCursor*>(source);
    // A zero size would divide by zero below.
    if (size == 0 || count == 0) return 0;
    const size_t left = static_cast<size_t>(m->start + m->size - m->cursor);
    size_t n = count;
    // Dividing avoids the overflow that count * size could have, and keeps to whole elements: 10
    // bytes left at size 4 give 2.
    if (n > left / size) n = left / size;
    std::memcpy(dst, m->cursor, n * size);
    m->cursor += n * size;
    return n;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<SMemoryCursor*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = m->cursor - m->start; break;
        case SEEK_END: base = static_cast<ogg_int64_t>(m->size); break;
        default: return -1;
    }
    // Checked before adding so a hostile offset cannot overflow.
    if (offset < -base || offset > static_cast<ogg_int64_t>(m->size) - base) return -1;
    // Any position from 0 to the size itself is reachable: with size 100 and the cursor at 40,
    // SEEK_CUR takes offsets from -40 to 60.
    m->cursor = m->start + (base + offset);
    return 0;
}

long OggMemoryTell(void* source) {
    auto* m = static_cast<SMemoryCursor*>(source);
    return static_cast<long>(m->cursor - m->start);
}

// The bytes belong to the resource, not to the decoder.
int OggMemoryClose(void*) { return 0; }

}  // namespace

struct COggDecoder::SState {
    SMemoryCursor memory;
    OggVorbis_File file{};
};

COggDecoder::COggDecoder() = default;

COggDecoder::~COggDecoder() { Close(); }

bool COggDecoder::Open(const uint8_t* data, size_t size) {
    Close();
    if (!data || size == 0) return false;
    // On the heap because vorbisfile keeps the address of the memory cursor; moving the pointer
    // into m_state leaves that address unchanged.
    auto state = std::make_unique<SState>();
    state->memory = {data, data, size};
    const ov_callbacks callbacks = {OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell};
    if (ov_open_callbacks(&state->memory, &state->file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        // Once the open has succeeded, vorbisfile owns memory that ov_clear must release before
        // the state goes.
        ov_clear(&state->file);
        return false;
    }
    m_channels = info->channels;
    m_frequency = static_cast<int>(info->rate);
    m_state = std::move(state);
    return true;
}

void COggDecoder::Close() {
    if (m_state) {
        ov_clear(&m_state->file);
        m_state.reset();
    }
    m_channels = 0;
    m_frequency = 0;
}

bool COggDecoder::IsOpen() const { return m_state != nullptr; }

size_t COggDecoder::Read(uint8_t* out, size_t bytes) {
    if (!m_state) return 0;
    size_t done = 0;
    while (done < bytes) {
        int section = 0;
        const size_t want = bytes - done;
        // ov_read takes its length as an int, so a large request is split.
        const int ask = want > 65536 ? 65536 : static_cast<int>(want);
        // The last numbers ask for little-endian, two-byte, signed samples. One call may return
        // far less than asked, hence the loop.
        const long got = ov_read(&m_state->file, reinterpret_cast<char*>(out + done), ask, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: skip it and go on
        if (got <= 0) break;           // the end, or a stream that cannot be read on
        done += static_cast<size_t>(got);
    }
    return done;
}

std::vector<uint8_t> COggDecoder::ReadAll() {
    std::vector<uint8_t> pcm;
    if (!m_state) return pcm;
    constexpr size_t kChunk = 65536;
    for (;;) {
        const size_t at = pcm.size();
        pcm.resize(at + kChunk);
        const size_t got = Read(pcm.data() + at, kChunk);
        pcm.resize(at + got);
        // A short read marks the end. A stream of exactly 65536 bytes takes a second pass that
        // adds nothing.
        if (got < kChunk) break;
    }
    return pcm;
}

bool COggDecoder::Rewind() {
    if (!m_state) return false;
    return ov_raw_seek(&m_state->file, 0) == 0;
}

}  // namespace QVX
