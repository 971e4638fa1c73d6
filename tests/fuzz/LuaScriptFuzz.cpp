// Random snippets through the runner, in a state with capped memory and instructions and without
// the os and io libraries, on a headless level with every game class bound: each input loads a
// small level of its own (road points, a pile, a market and a home building, goals), then runs
// with `this` as the level's first object and the level's points as point0 ... point3.
#include <cstddef>
#include <cstdint>
#include <string>

#include <lua.hpp>

#include "../support/LevelTestSupport.h"
#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameTasks.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "objects/BasePathObject.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/ScriptManager.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"

using QVX::stratum::scripting::CScriptManager;

namespace {

constexpr const char* kScene = "<screen><object type='container' tag='300'/></screen>";
constexpr const char* kPath =
    "<points>"
    "<point id='0' x='100' y='600' initS='g_GameHelper:SetHousePoint(this)'>"
    "<neighbours><neighbour id='1'/></neighbours></point>"
    "<point id='1' x='200' y='550' initS='g_GameHelper:SetMorvanePoint(this)'>"
    "<neighbours><neighbour id='0'/><neighbour id='2'/></neighbours></point>"
    "<point id='2' x='300' y='500'><neighbours><neighbour id='1'/><neighbour id='3'/></neighbours></point>"
    "<point id='3' x='400' y='450' initS='g_GameHelper:SetFinishPoint(this)'>"
    "<neighbours><neighbour id='2'/></neighbours></point>"
    "</points>"
    "<objects>"
    "<object type='resource_wood' point='2' x='300' y='480'/>"
    "<object type='building_market' point='3' x='420' y='430'/>"
    "<object type='building_main' point='0' x='90' y='580'/>"
    "</objects>"
    "<settings before_init='' after_init='g_Tasks:Add(E_TASK_WOOD, 5)' finish=''/>";

void Start() {
    CScriptManager::SOptions options;
    options.memoryLimit = 32u << 20;
    options.instructionLimit = 200000;
    options.systemLibraries = false;
    CScriptManager::GetInstance().Init(options);
    auto* app = new QVX::CGameApplication();
    QVX::CValuesStore& config = app->GetConfigStore();
    config.SetInt("max_workers", 2);
    config.SetInt("morvane_version", 4);
    QVX::g_pApplication = app;
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    RegisterPersonTypes();
    level_test::RegisterTestObjects();
    RegisterObjectTypes();
    CGameLuaHelper::GetInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Start(), true);
    (void)ready;
    CScriptManager& scripts = CScriptManager::GetInstance();
    lua_State* L = scripts.GetState();
    MemoryFileSystem fs;
    fs.files["xml/levels/1/scene.xml"] = kScene;
    fs.files["xml/levels/1/path.xml"] = kPath;
    {
        ResourceServices resources(fs);
        // A level of its own for every snippet: one may destroy `this` or the level's parts, and
        // the next must not meet them. What earlier snippets kept in globals stays, and reaches
        // dead instances.
        CSceneDuskmoor* scene = CSceneDuskmoor::Create();
        scene->SetLevelId(1);
        CGameTasks* tasks = CGameTasks::Create();
        scene->AddChild(tasks);
        scene->SetTasks(tasks);
        CField& field = scene->GetField();
        field.LoadLevel(1, false);
        const auto& points = field.GetPoints();
        for (size_t i = 0; i < 4; ++i) {
            const std::string name = "point" + std::to_string(i);
            scripts.SetGlobal<SGamePoint>(name.c_str(), i < points.size() ? points[i] : nullptr);
        }
        const int top = lua_gettop(L);
        auto* self = field.GetObjects().empty() ? nullptr : dynamic_cast<CBasePathObject*>(field.GetObjects().front());
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (self) {
            scripts.RunScriptAs<CBasePathObject>(self, text, false);
        } else {
            QVX::stratum::ui::CBaseWidget* plain = QVX::stratum::ui::CImageWidget::Create();
            scripts.RunScript(plain, text);
            plain->Destroy();
        }
        if (lua_gettop(L) != top) __builtin_trap();
        scene->Destroy();
        // What the snippet released goes at the end of its frame, as in the game.
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
