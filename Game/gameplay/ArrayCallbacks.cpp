#include "gameplay/ArrayCallbacks.h"

#include <cstdlib>
#include <vector>

#include "scripting/ScriptManager.h"

namespace {

using QVX::stratum::scripting::CScriptManager;

// The keyed form with the key (and the argument) handed in as values: an id holding quotes or
// code is only ever a table key.
constexpr const char* kKeyedBare = "local key = ...\nif g_Array[key] ~= nil then \ng_Array[key]() \nend";
constexpr const char* kKeyedWithValue =
    "local key, value = ...\nif g_Array[key] ~= nil then \ng_Array[key](value) \nend";

// A decimal argument reaches the function as a number, as the written form would give it.
CScriptManager::SValue ArgumentValue(const std::string& args) {
    char* end = nullptr;
    const double number = std::strtod(args.c_str(), &end);
    if (end && end != args.c_str() && *end == '\0') return CScriptManager::SValue::Number(number);
    return CScriptManager::SValue::Text(args);
}

}  // namespace

std::string CArrayCallbacks::KeyedText(const std::string& key, const std::string& args) {
    const std::string entry = "g_Array['" + key + "']";
    return "if " + entry + " ~= nil then \n" + entry + "(" + args + ") \nend";
}

std::string CArrayCallbacks::HookText(const char* hook) {
    const std::string entry = std::string("g_Array[\"") + hook + "\"]";
    return "if " + entry + " ~= nil then " + entry + "() end";
}

void CArrayCallbacks::RunKeyed(const std::string& key, const std::string& args) {
    std::vector<CScriptManager::SValue> values{CScriptManager::SValue::Text(key)};
    if (!args.empty()) values.push_back(ArgumentValue(args));
    CScriptManager::GetInstance().RunScriptWithValues(nullptr, args.empty() ? kKeyedBare : kKeyedWithValue, values);
}

void CArrayCallbacks::RunHook(const char* hook, QVX::stratum::ui::CBaseWidget* self) {
    CScriptManager::GetInstance().RunScript(self, HookText(hook));
}
