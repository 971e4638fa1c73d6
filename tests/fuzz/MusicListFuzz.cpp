// A music list from the fuzzer's bytes read by a fresh playlist, which then plays, avoids each
// index in and out of range, keeps playing and stops, on a sound service that knows no track.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/RecordingSounds.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "frontend/MusicPlaylist.h"

namespace {

QVX::CGameApplication& Application() {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication();
        QVX::g_pApplication = made;
        made->GetConfigStore().SetString(CMusicPlaylist::kConfigKey, "xml/music.xml");
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    MemoryFileSystem fs;
    fs.files["xml/music.xml"].assign(reinterpret_cast<const char*>(data), size);
    ResourceServices resources(fs);
    RecordingSounds sounds;
    resources.services.sounds = &sounds;
    QVX::SEngineServices::Install(&resources.services);
    CMusicPlaylist playlist;
    playlist.Init();
    playlist.Init();
    for (int32_t avoid = -1; avoid <= playlist.GetCount() + 1; ++avoid) {
        playlist.Play(avoid);
        playlist.KeepPlaying();
        if (playlist.GetCurrent() >= playlist.GetCount()) __builtin_trap();
    }
    playlist.Stop();
    playlist.KeepPlaying();
    QVX::SEngineServices::Install(nullptr);
    resources.cache.ReleaseUnused();
    return 0;
}
