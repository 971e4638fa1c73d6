#pragma once
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "scripting/ScriptManager.h"
#include "ui/BaseWidget.h"

// The one script state of the process, made on first use; each run's console output captured.
class ScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& manager = QVX::stratum::scripting::CScriptManager::GetInstance();
        if (!manager.GetState()) manager.Init();
        // The runner's prelude makes the classes globals, also for Eval run alone.
        manager.RunScript(nullptr, "");
    }

    static QVX::stratum::scripting::CScriptManager& Scripts() {
        return QVX::stratum::scripting::CScriptManager::GetInstance();
    }

    // The console output of one run with the object as `this`.
    static std::string Run(const std::string& text, QVX::stratum::ui::CBaseWidget* self = nullptr) {
        testing::internal::CaptureStdout();
        Scripts().RunScript(self, text);
        return testing::internal::GetCapturedStdout();
    }

    // The value of a Lua expression as text, through print, without a run (`this` stays).
    static std::string Eval(const std::string& expression) {
        lua_State* L = Scripts().GetState();
        const std::string text = "print(" + expression + ")";
        testing::internal::CaptureStdout();
        if (luaL_loadstring(L, text.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) Scripts().PrintLuaError();
        return testing::internal::GetCapturedStdout();
    }
};
