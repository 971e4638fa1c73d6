#pragma once
#include <string>

struct SGamePoint;
class IFieldObject;
namespace QVX::stratum::ui {
class CBaseWidget;
}

// How the level loader runs a level's Lua: the game's script layer implements it and installs
// itself (the field lives below the bindings). Errors are printed by the script runner and
// never reach the loader.
class ILevelScripts {
public:
    // The level globals start again ("g_Array = {}", the scene's containers).
    virtual void ResetLevel() = 0;
    // `this` nil.
    virtual void RunLevelScript(const std::string& text) = 0;
    // `this` the road point; an empty text does nothing.
    virtual void RunPointScript(SGamePoint* point, const std::string& text) = 0;
    // `this` the field object; an empty text does nothing.
    virtual void RunObjectScript(IFieldObject* object, const std::string& text) = 0;
    // The in-game scene is being deleted: what the scripts were given of it must not outlive it.
    virtual void LevelSceneGone(const QVX::stratum::ui::CBaseWidget* scene) { (void)scene; }
    // The widget a level script registered under the name (RegisterObject), or null.
    virtual QVX::stratum::ui::CBaseWidget* FindRegisteredWidget(const std::string& name) {
        (void)name;
        return nullptr;
    }

    // The one installed runner, or null (the loader then reports once and runs no script).
    static ILevelScripts* GetInstalled() { return s_installed; }
    static void Install(ILevelScripts* scripts) { s_installed = scripts; }

protected:
    ~ILevelScripts() = default;

private:
    static inline ILevelScripts* s_installed = nullptr;
};
