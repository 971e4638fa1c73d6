// A level folder from the fuzzer's bytes: up to the first zero byte the screen layout
// "scene.xml", after it the road file "path.xml" (without a zero byte the whole input is the
// road file beside a plain layout). The level's scripts are recorded, not run; a point script
// naming a special point makes it one, so the persons and the finish steps run too. The game's
// own object classes read their nodes (box and bridge types, collection and sticker ids,
// templates, the buildings' levels, product points and cellar types).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzGameApplication.h"
#include "../support/LevelTestSupport.h"
#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"

namespace {

constexpr const char* kPlainScene = "<screen><object type='container' tag='300'/></screen>";
// Route searches enumerate every simple path: only small roads are searched.
constexpr size_t kSearchedPoints = 12;

QVX::CGameApplication& Application() {
    return FuzzGameApplication([](QVX::CValuesStore& config) {
        config.SetInt("max_workers", 3);
        config.SetBool("stable_workers_mode", true);
        config.SetInt("stable_workers_mode_1", 1);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const auto* text = reinterpret_cast<const char*>(data);
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, size));
    MemoryFileSystem fs;
    if (zero) {
        fs.files["xml/levels/1/scene.xml"].assign(text, zero);
        fs.files["xml/levels/1/path.xml"].assign(zero + 1, text + size);
    } else {
        fs.files["xml/levels/1/scene.xml"] = kPlainScene;
        fs.files["xml/levels/1/path.xml"].assign(text, size);
    }
    {
        ResourceServices resources(fs);
        level_test::RecordingLevelScripts scripts;
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        CField& field = scene->GetField();
        field.LoadLevel(1, false);
        const auto count = static_cast<int32_t>(field.GetPoints().size());
        if (count > 1 && static_cast<size_t>(count) <= kSearchedPoints) {
            field.FindPath(0, count - 1);
            field.FindNearestFreeWorker(field.GetObjects().empty() ? nullptr : field.GetObjects().front());
        }
        scene->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
    }
    return 0;
}
