// Random snippets through the runner with a widget as `this`, in a state with capped memory
// and instructions and without the os and io libraries.
#include <cstddef>
#include <cstdint>
#include <string>

#include <lua.hpp>

#include "managers/WidgetRegistry.h"
#include "scripting/ScriptManager.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"

using QVX::stratum::scripting::CScriptManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        CScriptManager::SOptions options;
        options.memoryLimit = 32u << 20;
        options.instructionLimit = 200000;
        options.systemLibraries = false;
        CScriptManager::GetInstance().Init(options);
        return true;
    }();
    (void)ready;
    // A scene of its own for every snippet: one may destroy `this`, and the next must not meet it.
    // What earlier snippets kept in globals stays, and reaches dead instances.
    QVX::stratum::ui::CBaseWidget* scene = QVX::stratum::ui::CImageWidget::Create();
    CScriptManager& scripts = CScriptManager::GetInstance();
    lua_State* L = scripts.GetState();
    const int top = lua_gettop(L);
    scripts.RunScript(scene, std::string(reinterpret_cast<const char*>(data), size));
    if (lua_gettop(L) != top) __builtin_trap();
    scene->Destroy();
    // What the snippet released goes at the end of its frame, as in the game.
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
