/*
 * Decodes Ogg data into timed pictures and sound chunks. After Open, and CreateAudio if sound is
 * wanted, a worker repeats DecodeStep while NeedsWork says so: it takes a frame from m_free, fills
 * it and appends it to m_ready, from where GetNextFrame and PopFrame lead it back. The playing
 * side calls Update and UpdateAudio to move the clock and hand on sound. The queues and pass
 * counters are shared under m_mutex, while decoding itself runs unlocked. Generations tell work
 * from before a Stop apart, iterations the passes of a looping clip.
 */
#include "platform/TheoraVideoClip.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/TheoraAudioInterface.h"
#include "platform/TheoraAudioInterfaceFactory.h"
#include "platform/TheoraColour.h"
#include "platform/TheoraDataSource.h"

namespace QVX::platform {

namespace {

constexpr int kReadChunk = 4096;
// Headers come first in a stream; one that has not shown them by then is not a video.
constexpr uint64_t kMaxHeaderBytes = 1u << 20;
// Pictures beyond these would cost more memory than any video of the game needs.
constexpr int kMaxSide = 4096;
// Tighter than the side limit alone: 4096 x 1024 just passes, 4096 x 2048 does not.
constexpr int64_t kMaxPixels = int64_t(2048) * 2048;
constexpr int kMaxAudioFrequency = 192000;
// The worker stops decoding while this many seconds of sound wait for the main thread.
constexpr int kMaxPendingAudioSeconds = 4;

// Theora marks header packets by the top bit of the first byte, Vorbis by the lowest. An empty
// packet is no header; in Theora it repeats the last picture and must still be counted.
bool IsTheoraHeader(const ogg_packet& p) { return p.bytes > 0 && (p.packet[0] & 0x80) != 0; }
bool IsVorbisHeader(const ogg_packet& p) { return p.bytes > 0 && (p.packet[0] & 0x01) != 0; }

}  // namespace

// The library state and the worker's place in the stream. The decoding methods use it without the
// lock, so only one thread may decode at a time.
struct TheoraVideoClip::SDecoder {
    ogg_sync_state sync{};
    ogg_stream_state video{};
    ogg_stream_state audio{};
    bool hasVideo = false;
    // Set once a Vorbis stream is found and its stream state needs clearing; audioReady comes
    // later, when the synthesis state exists too. The destructor relies on the difference.
    bool hasAudio = false;
    bool audioReady = false;
    int videoSerial = 0;
    int audioSerial = 0;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
    vorbis_info vinfo{};
    vorbis_comment vcomment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    int xShift = 1;
    int yShift = 1;
    // Worker state of the pass being decoded.
    int nextFrame = 0;
    int framesThisPass = 0;
    // The m_generation this state was last rewound for; a difference means Stop was called since.
    int generation = 0;
    int iteration = 0;
    bool endOfStream = false;
    // The source has no more bytes (its pages may still hold packets).
    bool sourceEnded = false;
    bool reportedBadPacket = false;

    SDecoder() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
        vorbis_info_init(&vinfo);
        vorbis_comment_init(&vcomment);
    }
    // Block and synthesis state go before the vorbis_info they were set up from. The flags and
    // null checks let a clip whose Open failed halfway be destroyed as well.
    ~SDecoder() {
        if (audioReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&vcomment);
        vorbis_info_clear(&vinfo);
        if (context) th_decode_free(context);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (hasVideo) ogg_stream_clear(&video);
        if (hasAudio) ogg_stream_clear(&audio);
        ogg_sync_clear(&sync);
    }
};

TheoraVideoClip::TheoraVideoClip(TheoraDataSource* source, TheoraOutputMode mode, int precachedFrames,
                                 std::function<void(const std::string&)> log, std::function<void()> wake)
    : m_source(source), m_mode(mode), m_log(std::move(log)), m_wake(std::move(wake)),
      m_decoder(std::make_unique<SDecoder>()) {
    m_name = m_source ? m_source->GetName() : std::string();
    // At least one frame must exist or nothing could ever be decoded: 0 becomes 1, 100 becomes 64.
    // m_frames owns them; m_free and m_ready only pass the pointers around.
    const int count = std::clamp(precachedFrames, 1, 64);
    for (int i = 0; i < count; ++i) {
        m_frames.push_back(std::make_unique<TheoraVideoFrame>());
        m_free.push_back(m_frames.back().get());
    }
}

TheoraVideoClip::~TheoraVideoClip() {
    // An audio output may have put its own timer in place, so the clip returns to its own before
    // the output is destroyed.
    m_timer = &m_ownTimer;
    m_audio.reset();
}

// Only the first failure is kept and logged. m_finished is set along with it, and the notification
// wakes a WaitForCache that would otherwise sit out its time. Must be called without m_mutex held,
// as it locks it itself.
void TheoraVideoClip::Fail(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failed) return;
        m_failed = true;
        m_finished = true;
        m_error = why;
    }
    m_frameReady.notify_all();
    if (m_log) m_log("Video clip '" + m_name + "': " + why);
}

std::string TheoraVideoClip::GetError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

// Feeds the next page to the stream it belongs to. True also for a page of a stream the clip
// ignores, so callers loop until their packet turns up; false when the source has ended or no
// buffer could be had.
bool TheoraVideoClip::ReadPage() {
    SDecoder& d = *m_decoder;
    ogg_page page;
    for (;;) {
        // 1 is a whole page, 0 asks for more bytes.
        const int r = ogg_sync_pageout(&d.sync, &page);
        if (r == 1) break;
        if (r < 0) continue;  // bytes skipped to find the next page
        char* buffer = ogg_sync_buffer(&d.sync, kReadChunk);
        if (!buffer) return false;
        const int n = m_source->Read(buffer, kReadChunk);
        if (n <= 0) {
            d.sourceEnded = true;
            return false;
        }
        ogg_sync_wrote(&d.sync, n);
    }
    const int serial = ogg_page_serialno(&page);
    // The stream state copies the page, which itself points into the sync buffer and is good only
    // until the next read.
    if (d.hasVideo && serial == d.videoSerial) ogg_stream_pagein(&d.video, &page);
    else if (d.audioReady && serial == d.audioSerial) ogg_stream_pagein(&d.audio, &page);
    return true;
}

// Finds the streams, reads their three headers each, checks the picture format, sets up the
// decoders and then scans the whole source for the length. Trouble with the picture stream fails
// the clip; trouble with the sound only makes it silent.
bool TheoraVideoClip::Open() {
    if (!m_source) {
        Fail("no data source");
        return false;
    }
    SDecoder& d = *m_decoder;
    m_source->Seek(0);
    int videoHeaders = 0, audioHeaders = 0;
    bool audioBroken = false;
    ogg_page page;
    bool headerPages = true;
    // Beginning-of-stream pages name the streams; the header packets follow in order.
    while (!d.hasVideo || videoHeaders < 3 || (d.hasAudio && !audioBroken && audioHeaders < 3)) {
        // Stops a source that never completes its headers from being read to its end; the checks
        // after the loop then name what is absent.
        if (m_source->Tell() > kMaxHeaderBytes) break;
        const int r = ogg_sync_pageout(&d.sync, &page);
        if (r < 0) continue;
        if (r == 0) {
            char* buffer = ogg_sync_buffer(&d.sync, kReadChunk);
            const int n = buffer ? m_source->Read(buffer, kReadChunk) : 0;
            if (n <= 0) break;
            ogg_sync_wrote(&d.sync, n);
            continue;
        }
        const int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page) && headerPages) {
            // Each stream's first packet is tried in a state of its own. When a decoder accepts
            // it, the struct is copied into d together with its buffers, so the probe may be
            // cleared only when it was not kept.
            ogg_stream_state probe;
            ogg_stream_init(&probe, serial);
            ogg_stream_pagein(&probe, &page);
            ogg_packet packet;
            bool kept = false;
            if (ogg_stream_packetpeek(&probe, &packet) == 1) {
                // Peeked first and taken out only after it is accepted, so the Vorbis check sees
                // the same packet when Theora declines it.
                if (!d.hasVideo && th_decode_headerin(&d.info, &d.comment, &d.setup, &packet) > 0) {
                    ogg_stream_packetout(&probe, &packet);
                    d.video = probe;
                    d.hasVideo = true;
                    d.videoSerial = serial;
                    videoHeaders = 1;
                    kept = true;
                } else if (!d.hasAudio && vorbis_synthesis_headerin(&d.vinfo, &d.vcomment, &packet) == 0) {
                    ogg_stream_packetout(&probe, &packet);
                    d.audio = probe;
                    d.hasAudio = true;
                    d.audioSerial = serial;
                    audioHeaders = 1;
                    kept = true;
                }
            }
            if (!kept) ogg_stream_clear(&probe);
            continue;
        }
        // From the first ordinary page on, no further streams are taken up.
        headerPages = false;
        if (d.hasVideo && serial == d.videoSerial) ogg_stream_pagein(&d.video, &page);
        else if (d.hasAudio && serial == d.audioSerial) ogg_stream_pagein(&d.audio, &page);
        ogg_packet packet;
        // Stops after the third header, so picture packets on the same page stay queued for
        // DecodeFrame.
        while (d.hasVideo && videoHeaders < 3 && ogg_stream_packetout(&d.video, &packet) == 1) {
            if (th_decode_headerin(&d.info, &d.comment, &d.setup, &packet) <= 0) {
                Fail("broken Theora headers");
                return false;
            }
            ++videoHeaders;
        }
        while (d.hasAudio && !audioBroken && audioHeaders < 3 && ogg_stream_packetout(&d.audio, &packet) == 1) {
            if (vorbis_synthesis_headerin(&d.vinfo, &d.vcomment, &packet) != 0) audioBroken = true;
            else ++audioHeaders;
        }
    }
    if (!d.hasVideo) {
        Fail("no Theora video stream");
        return false;
    }
    if (videoHeaders < 3 || !d.setup) {
        Fail("the Theora headers are incomplete");
        return false;
    }
    const th_info& info = d.info;
    // A zero rate would break the divisions by m_fps, and a picture reaching outside the coded
    // frame would make StoreFrame read beyond the planes.
    if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.pic_width == 0 || info.pic_height == 0 ||
        info.pic_width > kMaxSide || info.pic_height > kMaxSide ||
        int64_t(info.pic_width) * info.pic_height > kMaxPixels || info.pic_x + info.pic_width > info.frame_width ||
        info.pic_y + info.pic_height > info.frame_height) {
        Fail("unsupported picture size or frame rate");
        return false;
    }
    switch (info.pixel_fmt) {
        case TH_PF_420: d.xShift = 1, d.yShift = 1; break;
        case TH_PF_422: d.xShift = 1, d.yShift = 0; break;
        case TH_PF_444: d.xShift = 0, d.yShift = 0; break;
        default: Fail("unknown pixel format"); return false;
    }
    // The setup is kept until destruction because Rewind allocates a new decoder from it.
    d.context = th_decode_alloc(&d.info, d.setup);
    if (!d.context) {
        Fail("the Theora decoder refused the stream");
        return false;
    }
    m_width = int(info.pic_width);
    m_height = int(info.pic_height);
    // 30000 / 1001 gives about 29.97.
    m_fps = float(double(info.fps_numerator) / double(info.fps_denominator));

    if (d.hasAudio && !audioBroken && audioHeaders == 3) {
        if (d.vinfo.channels >= 1 && d.vinfo.channels <= 2 && d.vinfo.rate > 0 && d.vinfo.rate <= kMaxAudioFrequency &&
            vorbis_synthesis_init(&d.dsp, &d.vinfo) == 0) {
            vorbis_block_init(&d.dsp, &d.block);
            d.audioReady = true;
            m_audioChannels = d.vinfo.channels;
            m_audioFrequency = int(d.vinfo.rate);
        } else if (m_log) {
            m_log("Video clip '" + m_name + "': its sound is not mono or stereo at a usable rate; playing silent");
        }
    } else if (d.hasAudio && m_log) {
        m_log("Video clip '" + m_name + "': broken Vorbis headers; playing silent");
    }

    // The length: the last complete video page's granule names the last frame.
    const uint64_t resume = m_source->Tell();
    ogg_sync_state scan;
    ogg_sync_init(&scan);
    m_source->Seek(0);
    int64_t lastFrame = -1;
    for (;;) {
        const int r = ogg_sync_pageout(&scan, &page);
        if (r < 0) continue;
        if (r == 0) {
            char* buffer = ogg_sync_buffer(&scan, kReadChunk * 4);
            const int n = buffer ? m_source->Read(buffer, kReadChunk * 4) : 0;
            if (n <= 0) break;
            ogg_sync_wrote(&scan, n);
            continue;
        }
        // Granules count differently in each stream; only the picture stream's can be turned into
        // a frame index.
        if (ogg_page_serialno(&page) != d.videoSerial) continue;
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        // A granule of -1 means that no packet ends on the page.
        if (granule >= 0) lastFrame = std::max<int64_t>(lastFrame, th_granule_frame(d.context, granule));
    }
    ogg_sync_clear(&scan);
    m_source->Seek(resume);
    // The index counts from 0, so a last frame of 299 makes 300; with no usable granule it becomes
    // 0 and DecodeStep raises it as pictures arrive.
    m_frameCount = int(std::clamp<int64_t>(lastFrame + 1, 0, 1 << 30));
    return true;
}

// Must follow Open, which sets audioReady and the format. A factory that returns null leaves
// m_audio empty, and decoded sound is then dropped.
void TheoraVideoClip::CreateAudio(TheoraAudioInterfaceFactory* factory) {
    if (!factory || !m_decoder->audioReady) return;
    m_audio.reset(factory->CreateOutput(this, m_audioChannels, m_audioFrequency));
}

// Starts a pass again from the first byte. The headers are met once more, but DecodeFrame and
// DecodeAudioPackets skip them by their marker bits. The iteration is left to DecodeStep, which
// knows whether this is a loop or a Stop.
void TheoraVideoClip::Rewind() {
    SDecoder& d = *m_decoder;
    ogg_sync_reset(&d.sync);
    if (d.hasVideo) ogg_stream_reset(&d.video);
    if (d.hasAudio) ogg_stream_reset(&d.audio);
    if (d.audioReady) vorbis_synthesis_restart(&d.dsp);
    // A fresh decoder forgets the reference frames of the pass before.
    th_decode_free(d.context);
    d.context = th_decode_alloc(&d.info, d.setup);
    // The context stays null, which DecodeStep checks before it decodes.
    if (!d.context) Fail("the Theora decoder could not start again");
    m_source->Seek(0);
    d.nextFrame = 0;
    d.framesThisPass = 0;
    d.endOfStream = false;
    d.sourceEnded = false;
}

// Drains the sound packets that are queued into one chunk. This happens even without an output, so
// packets do not pile up in the stream.
void TheoraVideoClip::DecodeAudioPackets() {
    SDecoder& d = *m_decoder;
    if (!d.audioReady) return;
    ogg_packet packet;
    SAudioChunk chunk;
    while (ogg_stream_packetout(&d.audio, &packet) == 1) {
        if (IsVorbisHeader(packet)) continue;
        if (vorbis_synthesis(&d.block, &packet) != 0) continue;
        vorbis_synthesis_blockin(&d.dsp, &d.block);
        float** pcm = nullptr;
        int n;
        while ((n = vorbis_synthesis_pcmout(&d.dsp, &pcm)) > 0) {
            const int channels = m_audioChannels;
            const size_t base = chunk.samples.size();
            // The decoder gives one array a channel, the output wants them interleaved: two stereo
            // frames become L0 R0 L1 R1.
            chunk.samples.resize(base + size_t(n) * size_t(channels));
            float* out = chunk.samples.data() + base;
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) *out++ = pcm[c][i];
            // Marks the samples as used; without it pcmout would return the same ones forever.
            vorbis_synthesis_read(&d.dsp, n);
        }
    }
    if (chunk.samples.empty() || !m_audio) return;
    chunk.iteration = d.iteration;
    chunk.generation = d.generation;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stop may have run while this was decoding; its chunk must not reach the emptied queue.
    if (chunk.generation != m_generation) return;
    m_pendingAudioSamples += chunk.samples.size();
    m_audioChunks.push_back(std::move(chunk));
}

// Copies the visible part of the coded picture into the frame, since the planes belong to the
// decoder and change with the next packet.
void TheoraVideoClip::StoreFrame(TheoraVideoFrame& frame) {
    SDecoder& d = *m_decoder;
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(d.context, planes);
    const th_info& info = d.info;
    frame.width = m_width;
    frame.height = m_height;
    if (m_mode == TheoraOutputMode::RGB) {
        frame.stride = m_width * 3;
        frame.pixels.resize(size_t(m_width) * size_t(m_height) * 3);
        const SYCbCrPlane in[3] = {{planes[0].data, planes[0].stride},
                                   {planes[1].data, planes[1].stride},
                                   {planes[2].data, planes[2].stride}};
        ConvertYCbCrToRGB(in, d.xShift, d.yShift, int(info.pic_x), int(info.pic_y), m_width, m_height,
                          frame.pixels.data());
        return;
    }
    // Planar: the picture's part of each plane, rows packed.
    const int cx0 = int(info.pic_x) >> d.xShift, cy0 = int(info.pic_y) >> d.yShift;
    // Rounded up so that each luma column has its chroma: pic_x 1 and width 4 with xShift 1 give
    // (1 + 4 + 1) >> 1 = 3 columns, covering luma 1 to 4.
    const int cw = ((int(info.pic_x) + m_width + (1 << d.xShift) - 1) >> d.xShift) - cx0;
    const int ch = ((int(info.pic_y) + m_height + (1 << d.yShift) - 1) >> d.yShift) - cy0;
    frame.stride = m_width;
    // One full plane and two chroma planes: 640 x 480 at 4:2:0 takes 307200 + 2 x 76800 = 460800
    // bytes.
    frame.pixels.resize(size_t(m_width) * size_t(m_height) + 2 * size_t(cw) * size_t(ch));
    uint8_t* out = frame.pixels.data();
    for (int y = 0; y < m_height; ++y, out += m_width)
        std::memcpy(out, planes[0].data + ptrdiff_t(info.pic_y + y) * planes[0].stride + info.pic_x, size_t(m_width));
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < ch; ++y, out += cw)
            std::memcpy(out, planes[p].data + ptrdiff_t(cy0 + y) * planes[p].stride + cx0, size_t(cw));
}

// Works through packets until one gives a picture, reading pages as the stream runs dry. Sound met
// on the way is decoded at once, since both streams share the pages. False means that no more
// pages can be had.
bool TheoraVideoClip::DecodeFrame(TheoraVideoFrame& frame) {
    SDecoder& d = *m_decoder;
    ogg_packet packet;
    for (;;) {
        const int r = ogg_stream_packetout(&d.video, &packet);
        if (r == 1) {
            if (IsTheoraHeader(packet)) continue;
            // Counted before decoding, so a broken packet still uses up its number and later
            // pictures keep their times: if 10 fails, the next is 11 at 11 / fps.
            const int number = d.nextFrame++;
            const int result = th_decode_packetin(d.context, &packet, nullptr);
            // A duplicate frame repeats the last picture but has its own time, so it is stored
            // like any other.
            if (result == 0 || result == TH_DUPFRAME) {
                StoreFrame(frame);
                frame.number = number;
                frame.time = float(double(number) / double(m_fps));
                return true;
            }
            if (!d.reportedBadPacket && m_log) {
                d.reportedBadPacket = true;
                m_log("Video clip '" + m_name + "': a broken frame was skipped");
            }
            continue;
        }
        if (r < 0) continue;  // a hole in the data: the packets after it still decode
        if (!ReadPage()) return false;
        DecodeAudioPackets();
    }
}

// Tells the worker whether a DecodeStep would get anywhere. It reads decoder state that DecodeStep
// changes without the lock, so it belongs on the same thread.
bool TheoraVideoClip::NeedsWork() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed) return false;
    // Comes before the m_finished check, so a Stop is acted on even after the last pass has ended.
    if (m_decoder->generation != m_generation) return true;
    if (m_finished) return false;
    // The end still needs one step, which either restarts the pass or marks the clip finished.
    if (m_decoder->endOfStream) return true;
    // Samples, not frames: stereo at 44100 makes 88200 a second, so reading pauses at 352800.
    // Without sound the floor of 1 keeps the limit above zero.
    const size_t second = size_t(std::max(1, m_audioChannels)) * size_t(std::max(1, m_audioFrequency));
    // With the frames all waiting, the clock may wait on sound that lies further on in the file.
    if (m_free.empty()) return m_audio && !m_decoder->sourceEnded && m_pendingAudioSamples < second;
    return m_pendingAudioSamples < second * kMaxPendingAudioSeconds;
}

// Does one piece of work: a rewind after Stop, the end of a pass, or one picture. The lock is held
// only to look at or change shared state, never while reading or decoding.
void TheoraVideoClip::DecodeStep() {
    SDecoder& d = *m_decoder;
    bool restart = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (d.generation != m_generation) {
            d.generation = m_generation;
            d.iteration = 0;
            restart = true;
        }
    }
    if (restart) Rewind();
    if (!d.context) return;
    if (d.endOfStream) {
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A pass without a single picture would restart forever.
            again = m_autoRestart && d.framesThisPass > 0;
            // Published under the lock so that Update sees the worker is on the next pass, while
            // frames of the old one may still wait in m_ready.
            if (again) m_decodeIteration = ++d.iteration;
            // A pass without pictures ends through Fail below, so done and its error are seen together.
            else if (d.framesThisPass > 0) m_finished = true;
        }
        if (again) Rewind();
        if (again && !d.context) return;
        if (!again && d.framesThisPass == 0) Fail("no picture could be decoded");
        m_frameReady.notify_all();
        return;
    }
    TheoraVideoFrame* frame = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_free.empty()) {
            frame = m_free.back();
            m_free.pop_back();
        }
    }
    // All frames are waiting to be shown.
    if (!frame) {
        // Reads on for sound only; the pictures stay packed in their stream until a frame is free.
        if (ReadPage()) DecodeAudioPackets();
        return;
    }
    // The frame is in neither queue meanwhile, so no other thread reaches it while it is filled
    // without the lock.
    const bool decoded = DecodeFrame(*frame);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // If Stop came during decoding the picture is out of date, and the frame goes straight
        // back to m_free.
        if (decoded && d.generation == m_generation) {
            frame->iteration = d.iteration;
            frame->generation = d.generation;
            m_ready.push_back(frame);
            ++d.framesThisPass;
            // A stream whose pages said less than it holds is as long as it decodes.
            if (d.iteration == 0 && frame->number + 1 > m_frameCount) m_frameCount = frame->number + 1;
        } else {
            m_free.push_back(frame);
        }
        // Left for the next step to handle; a pending Stop clears it through Rewind first.
        if (!decoded) d.endOfStream = true;
    }
    m_frameReady.notify_all();
}

float TheoraVideoClip::GetDuration() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fps > 0.0f ? float(double(m_frameCount) / double(m_fps)) : 0.0f;
}

int TheoraVideoClip::GetFrameCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frameCount;
}

// Waits until that share of the frames is ready, the stream has ended or time is up, and returns
// the share actually reached. With 16 frames and 0.5 it wakes at the eighth.
float TheoraVideoClip::WaitForCache(float fraction, float maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(std::max(0.0f, maxSeconds));
    std::unique_lock<std::mutex> lock(m_mutex);
    const float total = float(m_frames.size());
    auto fill = [&] { return float(m_ready.size()) / total; };
    m_frameReady.wait_until(lock, deadline, [&] { return fill() >= fraction || m_finished || m_failed; });
    return fill();
}

void TheoraVideoClip::SetAutoRestart(bool restart) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_autoRestart = restart;
        // Lets a clip that has already ended loop: endOfStream is still set, so the woken worker
        // goes through the end branch again and now rewinds.
        if (restart && !m_failed) m_finished = false;
    }
    if (m_wake) m_wake();
}

bool TheoraVideoClip::GetAutoRestart() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_autoRestart;
}

// Gives the newest picture that is due and frees the older ones. At 25 fps and time 0.10, frames 0
// and 1 are dropped and frame 2 (0.08) is returned. It stays at the front of m_ready until
// PopFrame, so asking again gives the same one; null when nothing is due yet.
TheoraVideoFrame* TheoraVideoClip::GetNextFrame() {
    const float time = m_timer->GetTime();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pictures left from an earlier pass are due whatever the clock says, because it has started
    // again from 0.
    auto due = [&](const TheoraVideoFrame* f) {
        return f->iteration < m_iteration || (f->iteration == m_iteration && f->time <= time);
    };
    size_t last = 0;
    bool any = false;
    for (size_t i = 0; i < m_ready.size() && due(m_ready[i]); ++i) {
        last = i;
        any = true;
    }
    if (!any) return nullptr;
    bool dropped = last > 0;
    for (size_t i = 0; i < last; ++i) {
        m_free.push_back(m_ready.front());
        m_ready.pop_front();
    }
    // The worker may have gone idle for want of a free frame.
    if (dropped && m_wake) m_wake();
    return m_ready.front();
}

void TheoraVideoClip::PopFrame() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ready.empty()) return;
        m_free.push_back(m_ready.front());
        m_ready.pop_front();
    }
    if (m_wake) m_wake();
}

int TheoraVideoClip::GetReadyFrameCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_ready.size());
}

// Returns the clip to its start, paused; Play is needed to go on. A frame pointer from
// GetNextFrame must not be used after this, as its frame is free for the worker to overwrite.
void TheoraVideoClip::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The worker compares this with its own copy: it throws away what it is decoding and
        // rewinds at its next step.
        ++m_generation;
        for (TheoraVideoFrame* f : m_ready) m_free.push_back(f);
        m_ready.clear();
        m_audioChunks.clear();
        m_pendingAudioSamples = 0;
        m_iteration = 0;
        m_decodeIteration = 0;
        // A failed clip stays finished; a stop does not revive it.
        if (!m_failed) m_finished = false;
    }
    m_audioFramesHanded = 0;
    m_audioPadded = false;
    m_timer->PauseClock();
    m_timer->SeekClock(0.0f);
    if (m_wake) m_wake();
}

void TheoraVideoClip::Play() { m_timer->ResumeClock(); }
void TheoraVideoClip::Pause() { m_timer->PauseClock(); }
bool TheoraVideoClip::IsPaused() const { return m_timer->IsPaused(); }

bool TheoraVideoClip::IsDone() const {
    const float time = m_timer->GetTime();
    // Asked before the lock is taken: GetDuration locks the same mutex, which cannot be locked
    // twice by one thread.
    const float duration = GetDuration();
    std::lock_guard<std::mutex> lock(m_mutex);
    // A failed clip is done once its waiting pictures are used up, whatever the clock shows.
    if (m_failed) return m_ready.empty();
    if (m_autoRestart) return false;
    // All three are needed: the worker is through, the pictures are taken, and the last one has
    // had its time on screen.
    return m_finished && m_ready.empty() && time >= duration;
}

void TheoraVideoClip::Update(float seconds) {
    m_timer->AdvanceClock(seconds);
    const float duration = GetDuration();
    bool next = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The next pass begins once this one has run its time and the worker is on it.
        if (m_autoRestart && m_decodeIteration > m_iteration && m_timer->GetTime() >= duration) {
            // Pictures of the new pass become due from here on, and its sound chunks are let
            // through by UpdateAudio.
            ++m_iteration;
            next = true;
        }
    }
    if (next) {
        m_audioFramesHanded = 0;
        m_audioPadded = false;
        m_timer->SeekClock(0.0f);
    }
}

// Moves the current pass's sound from the worker's queue to the output, and pads it with silence
// once the pass has no more.
void TheoraVideoClip::UpdateAudio() {
    std::deque<SAudioChunk> chunks;
    bool passEnded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_audioChunks.empty()) {
            SAudioChunk& c = m_audioChunks.front();
            // Sound of the next pass waits until Update has moved on; chunks are in order, so
            // nothing behind it can be due either.
            if (c.generation == m_generation && c.iteration > m_iteration) break;
            m_pendingAudioSamples -= c.samples.size();
            if (c.generation == m_generation && c.iteration == m_iteration) chunks.push_back(std::move(c));
            m_audioChunks.pop_front();
        }
        // The pass's sound is complete when the worker is past it or finished and no chunk of it
        // is left in the queue.
        passEnded = (m_decodeIteration > m_iteration || m_finished) &&
                    (m_audioChunks.empty() || m_audioChunks.front().iteration > m_iteration);
    }
    // Fewer samples are pending now, so a worker that had paused at the limit can read on.
    if (m_wake && !chunks.empty()) m_wake();
    if (!m_audio) return;
    const int channels = m_audio->GetChannels();
    // Handed over after the lock is released, so a slow output does not hold up the worker.
    for (const SAudioChunk& c : chunks) {
        m_audio->QueueSamples(c.samples.data(), int(c.samples.size()));
        m_audioFramesHanded += int64_t(c.samples.size()) / channels;
    }
    if (passEnded && !m_audioPadded) {
        // Silence up to the picture's end and one block more, so the output plays out its last
        // part block and its clock reaches the end even when the sound stops short of it.
        m_audioPadded = true;
        const int frequency = m_audio->GetFrequency();
        const int64_t end = int64_t(std::ceil(double(GetDuration()) * frequency));
        // For 10 s at 48000 Hz with 475000 frames handed over, 5000 are still due and 4800 come on
        // top, so 9800 frames of silence are queued. Sound longer than the picture gets just the
        // extra tenth of a second.
        const int64_t frames = std::max<int64_t>(0, end - m_audioFramesHanded) + frequency / 10;
        std::vector<float> silence(size_t(frames) * size_t(channels), 0.0f);
        if (!silence.empty()) m_audio->QueueSamples(silence.data(), int(silence.size()));
        m_audioFramesHanded += frames;
    }
}

// Null brings back the clip's own timer, so m_timer can be used without a check.
void TheoraVideoClip::SetTimer(TheoraTimer* timer) { m_timer = timer ? timer : &m_ownTimer; }

}  // namespace QVX::platform
