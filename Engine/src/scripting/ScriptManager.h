#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scripting/ClassBuilder.h"

struct lua_State;

namespace QVX::stratum::ui {
class CBaseWidget;
}

namespace QVX::stratum::scripting {

// The program's one Lua state and the runner of the snippets the data carries. A failing
// snippet prints its error to the console and never reaches the caller.
class CScriptManager {
public:
    // Limits for a state that runs hostile text (the fuzz target); zero means none.
    // A value handed to a chunk: a number or a string.
    struct SValue {
        bool isNumber = false;
        double number = 0.0;
        std::string text;
        static SValue Number(double n) { return SValue{true, n, {}}; }
        static SValue Text(std::string s) { return SValue{false, 0.0, std::move(s)}; }
    };

    struct SOptions {
        size_t memoryLimit = 0;
        int instructionLimit = 0;
        // io, os, package, debug and the loaders of files and binary chunks.
        bool systemLibraries = true;
    };

    static CScriptManager& GetInstance();

    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;

    // Creates the state, installs the binder and binds the engine; once.
    void Init();
    void Init(const SOptions& options);
    lua_State* GetState() const { return m_state; }

    // Runs the text with `this` as a CBaseWidget, also when the text is empty.
    void RunScript(ui::CBaseWidget* object, const std::string& text);
    // The same, but an empty text returns at once, leaving `this` as it was.
    void RunScriptIfAny(ui::CBaseWidget* object, const std::string& text);
    // Runs the text like RunScript, the chunk receiving the values as `...`: data reaches the
    // script as values, never as source.
    void RunScriptWithValues(ui::CBaseWidget* object, const std::string& text, const std::vector<SValue>& values);
    // The one typed form: `this` is the object pushed as T. The game instantiates it for its
    // field objects, road points and persons.
    template <class T>
    void RunScriptAs(T* object, const std::string& text, bool skipEmpty) {
        Run(object, [](lua_State* L, void* p) { PushObject<T>(L, static_cast<T*>(p)); }, text, skipEmpty);
    }

    // Prints the value on top of the stack as a script error and pops it (stdout only).
    void PrintLuaError();
    // Runs the work in a protected call; a script error is printed like a snippet's. False then.
    bool Protected(const std::function<void(lua_State*)>& work);
    // Sets a global to the object pushed as T (nil for null), protected.
    template <class T>
    void SetGlobal(const char* name, T* object) {
        Protected([name, object](lua_State* L) {
            PushObject<T>(L, object);
            lua_setglobal(L, name);
        });
    }

    // The budget of a hostile state starts again (each snippet and callback gets its own).
    void ResetInstructionBudget();

    void RegisterLuaActions();
    void RegisterLuaSound();

private:
    CScriptManager() = default;
    ~CScriptManager() = default;

    using PushFunction = void (*)(lua_State* L, void* object);
    void Run(void* object, PushFunction push, const std::string& text, bool skipEmpty,
             const std::vector<SValue>* values = nullptr);
    static int RunProtected(lua_State* L);
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);

    lua_State* m_state = nullptr;
    SOptions m_options;
    size_t m_allocated = 0;
    // Nested runs (a bound call that runs another snippet) give the outer `this` back.
    int m_depth = 0;
};

}  // namespace QVX::stratum::scripting
