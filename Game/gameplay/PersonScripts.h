#pragma once
#include <string>

#include "ui/BaseWidget.h"

// How a walking person runs the step script of a road point: the game's script layer implements
// it and installs itself (the persons live below the bindings). Errors are printed by the script
// runner and the walk goes on.
class IPersonScripts {
public:
    // `this` the person: as the person's own script class when asPerson, else as a plain widget.
    virtual void RunStepScript(QVX::stratum::ui::CBaseWidget* person, bool asPerson, const std::string& text) = 0;

    // The one installed runner, or null (a person then reports once and runs no step script).
    static IPersonScripts* GetInstalled() { return s_installed; }
    static void Install(IPersonScripts* scripts) { s_installed = scripts; }

protected:
    ~IPersonScripts() = default;

private:
    static inline IPersonScripts* s_installed = nullptr;
};
