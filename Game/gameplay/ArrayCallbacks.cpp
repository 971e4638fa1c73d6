#include "gameplay/ArrayCallbacks.h"

#include "scripting/ScriptManager.h"

std::string CArrayCallbacks::KeyedText(const std::string& key, const std::string& args) {
    const std::string entry = "g_Array['" + key + "']";
    return "if " + entry + " ~= nil then \n" + entry + "(" + args + ") \nend";
}

std::string CArrayCallbacks::HookText(const char* hook) {
    const std::string entry = std::string("g_Array[\"") + hook + "\"]";
    return "if " + entry + " ~= nil then " + entry + "() end";
}

void CArrayCallbacks::RunKeyed(const std::string& key, const std::string& args) {
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, KeyedText(key, args));
}

void CArrayCallbacks::RunHook(const char* hook, QVX::stratum::ui::CBaseWidget* self) {
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(self, HookText(hook));
}
