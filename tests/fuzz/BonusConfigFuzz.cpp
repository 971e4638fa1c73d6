// The bonuses file from the fuzzer's bytes, read into the bonus bar of a scene whose panel has
// the bar and the three slots; then every bonus type is set, the bar runs (with every slot used
// on the way) and the slots' effects are read as persons and objects read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/WidgetRegistry.h"

namespace {

constexpr const char* kLayout =
    "<screen><object type='container' tag='306' width='300' height='10'>"
    "<object type='slider' tag='100' width='300' height='10'/>"
    "<object type='button' tag='0'><object type='image' tag='10'/><object type='image' tag='20'/>"
    "<object type='image' tag='21'/><object type='particle' tag='30'/></object>"
    "<object type='button' tag='1'><object type='image' tag='11'/></object>"
    "<object type='button' tag='2'/>"
    "<object type='area' tag='40'/><object type='area' tag='41'/><object type='area' tag='42'/>"
    "</object></screen>";

void Application() {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication();
        made->GetConfigStore().SetInt("morvane_version", 1);
        QVX::g_pApplication = made;
        return made;
    }();
    (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    MemoryFileSystem fs;
    fs.files[CGameBonusManager::kConfigPath].assign(reinterpret_cast<const char*>(data), size);
    fs.files[CSceneDuskmoor::kLayoutPath] = kLayout;
    {
        ResourceServices resources(fs);
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        scene->SetWaitingForStart(false);
        CGameBonusManager* bar = CGameBonusManager::GetInstance();
        bar->ReloadConfig();
        bar->Init();
        float sum = 0.0f;
        const int types = static_cast<int>(bar->GetGroups().size());
        for (int type = -1; type <= types && type < 8; ++type) {
            bar->SetBonusType(type);
            for (int frame = 0; frame < 40; ++frame) {
                bar->Update(frame % 7 == 0 ? 5.0f : 0.5f);
                if (frame % 9 == 4) bar->ActivateBonus(frame % 4 - 1);
                for (int slot = -1; slot <= CGameBonusManager::kSlotCount; ++slot) {
                    float effect = 1.0f;
                    if (bar->GetActiveEffect(slot, effect)) sum += effect;
                }
            }
        }
        bar->ForgetPanel();
        scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
        if (sum < 0.0f && sum > 0.0f) return 1;
    }
    return 0;
}
