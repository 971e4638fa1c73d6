#include "scripting/TutorialBindings.h"

#include <cstdint>

#include "gameplay/TutorialWindow.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;
using QVX::stratum::ui::CBaseWidget;

// Each call makes the run's window on first use.
void ShowTutorial(CGameLuaHelper*, int32_t step, CBaseWidget* target) {
    CTutorialWindow::GetInstance()->ShowStep(step, target, -1);
}

void ShowTutorialWithNext(CGameLuaHelper*, int32_t step, CBaseWidget* target, int32_t next) {
    CTutorialWindow::GetInstance()->ShowStep(step, target, next);
}

// At once: no fade, the step's widget stays as it is.
void HideTutorial(CGameLuaHelper*) { CTutorialWindow::GetInstance()->ClearStep(); }

void HideCurrentTutorial(CGameLuaHelper*) { CTutorialWindow::GetInstance()->HideCurrentStep(); }

}  // namespace

void RegisterTutorialBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Method("ShowTutorial", &ShowTutorial)
        .Method("ShowTutorialWithNext", &ShowTutorialWithNext)
        .Method("HideTutorial", &HideTutorial)
        .Method("HideCurrentTutorial", &HideCurrentTutorial);
}
