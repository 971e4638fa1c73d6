// Video playback costs on the 1024 x 576 clip made by tools/videos: the worker's decode and
// conversion per frame (goal: under 10 ms), and the main thread's take and upload of one frame
// into a GL texture (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "GLTestContext.h"
#include "VideoTestSupport.h"
#include "core/Render.h"
#include "core/Texture.h"
#include "platform/GLRenderDevice.h"
#include "platform/TheoraVideoClip.h"
#include "platform/TheoraVideoManager.h"

namespace {

const std::string& Clip() {
    static const std::string bytes = video_test::ReadBytes(std::string(MORVANE_VIDEO_FIXTURES) + "/bench_1024x576.ogv");
    return bytes;
}

class FarTimer : public QVX::platform::TheoraTimer {
public:
    FarTimer() { m_time = 1e9f; }
};

// Whole clip decoded as fast as the worker goes; the main thread only gives the frames back.
void BM_DecodeAndConvertPerFrame(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("no benchmark clip; build the video_fixtures target");
        return;
    }
    QVX::platform::TheoraVideoManager manager;
    int frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        FarTimer timer;
        QVX::platform::TheoraVideoClip* clip = manager.CreateVideoClip(video_test::MemorySource(Clip()));
        clip->SetTimer(&timer);
        const auto start = std::chrono::steady_clock::now();
        while (!clip->IsDone()) {
            clip->WaitForCache(0.01f, 1.0f);
            if (clip->GetNextFrame()) {
                clip->PopFrame();
                ++frames;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        manager.DestroyVideoClip(clip);
    }
    state.counters["ms_per_frame"] = frames ? seconds * 1000.0 / frames : 0.0;
}
BENCHMARK(BM_DecodeAndConvertPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame taken from the queue and uploaded into the video texture of a real GL renderer.
void BM_TakeAndUploadFrame(benchmark::State& state) {
    GLTestContext context(1024, 576);
    if (!context.IsReady()) {
        state.SkipWithError(("no GL context: " + context.GetError()).c_str());
        return;
    }
    QVX::CRender render;
    auto device = std::make_shared<QVX::platform::CGLRenderDevice>();
    if (!render.Create(device, QVX::SRenderViewport{1024, 576, 1, 1, 576})) {
        state.SkipWithError("no renderer");
        return;
    }
    QVX::platform::TheoraVideoManager manager;
    QVX::platform::TheoraVideoClip* clip = manager.CreateVideoClip(video_test::MemorySource(Clip()));
    clip->SetAutoRestart(true);
    clip->SetTimer(nullptr);
    QVX::CTexture* texture = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        // A frame is due and decoded before the clock starts.
        clip->Update(0.04f);
        QVX::platform::TheoraVideoFrame* frame = nullptr;
        while (!(frame = clip->GetNextFrame())) {
            // At a pass's end the clock must reach the duration before the next pass shows.
            clip->WaitForCache(0.01f, 0.1f);
            clip->Update(0.01f);
        }
        state.ResumeTiming();
        render.UpdateTextureRGB(frame->GetBuffer(), 3, frame->width, frame->height, texture);
        clip->PopFrame();
    }
    // The upload is queued by the driver; the last one is waited for outside the loop.
    render.ReleaseVideoTexture(texture);
    manager.DestroyVideoClip(clip);
}
BENCHMARK(BM_TakeAndUploadFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
