#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/TheoraAudioInterface.h"
#include "platform/TheoraAudioInterfaceFactory.h"
#include "platform/TheoraTimer.h"
#include "platform/TheoraVideoClip.h"
#include "platform/TheoraVideoFrame.h"
#include "platform/TheoraVideoManager.h"
#include "ui/TheoraMemoryDataSource.h"

namespace {

// Touches every sample it is given, so a bad one shows under the sanitizers.
class SinkAudio : public QVX::platform::TheoraAudioInterface {
public:
    using TheoraAudioInterface::TheoraAudioInterface;
    void QueueSamples(const float* samples, int count) override {
        for (int i = 0; i < count; ++i) sum = sum + samples[i];
    }
    volatile float sum = 0.0f;
};

class SinkFactory : public QVX::platform::TheoraAudioInterfaceFactory {
public:
    QVX::platform::TheoraAudioInterface* CreateOutput(QVX::platform::TheoraVideoClip* clip, int channels,
                                                      int frequency) override {
        return new SinkAudio(clip, channels, frequency);
    }
};

class FarTimer : public QVX::platform::TheoraTimer {
public:
    FarTimer() { m_time = 1e9f; }
};

QVX::platform::TheoraVideoManager& Manager() {
    static QVX::platform::TheoraVideoManager* manager = [] {
        auto* m = new QVX::platform::TheoraVideoManager();
        m->SetAudioInterfaceFactory(std::make_unique<SinkFactory>());
        return m;
    }();
    return *manager;
}

}  // namespace

// Arbitrary bytes as an .ogv read through the memory data source: every frame decoded,
// converted and read, every sample handed over. The clock stands far ahead, so every frame
// is due at once; the steps are bounded, since a tiny file may claim a long video.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    if (size) std::memcpy(bytes.get(), data, size);
    auto* source = new QVX::stratum::ui::TheoraMemoryDataSource(std::move(bytes), uint32_t(size), "fuzz");
    QVX::platform::TheoraVideoClip* clip = Manager().CreateVideoClip(source);
    FarTimer timer;
    clip->SetTimer(&timer);
    volatile unsigned checksum = 0;
    for (int step = 0; step < 4000 && !clip->IsDone(); ++step) {
        clip->WaitForCache(0.01f, 0.02f);
        if (QVX::platform::TheoraVideoFrame* f = clip->GetNextFrame()) {
            for (size_t i = 0; i < f->pixels.size(); i += 61) checksum = checksum + f->pixels[i];
            if (!f->pixels.empty()) checksum = checksum + f->pixels.back();
            clip->PopFrame();
        }
        clip->UpdateAudio();
    }
    Manager().DestroyVideoClip(clip);
    return 0;
}
