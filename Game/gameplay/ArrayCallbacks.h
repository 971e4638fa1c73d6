#pragma once
#include <string>

namespace QVX::stratum::ui {
class CBaseWidget;
}

// The one way the game calls a level script's functions: through the table g_Array, which every
// level load empties. A missing key does nothing; an error inside the function is printed by the
// script runner and never reaches the caller.
class CArrayCallbacks {
public:
    // g_Array[key](args) with `this` nil, for the keyed callbacks ("<res>_collected", "<id>_ready",
    // "<id>"). The key reaches the script as a value, never as source; `args` is empty or one
    // argument, passed as a number when it is a decimal number, else as a string.
    static void RunKeyed(const std::string& key, const std::string& args = {});
    // The fixed hooks "before_start_level", "before_next_level" and "before_win", with `this`
    // the given widget (nil for null).
    static void RunHook(const char* hook, QVX::stratum::ui::CBaseWidget* self);
    // The written forms: HookText is what RunHook runs; KeyedText is the keyed form as text,
    // which RunKeyed matches in effect for plain ids without pasting the key.
    static std::string KeyedText(const std::string& key, const std::string& args);
    static std::string HookText(const char* hook);
};
