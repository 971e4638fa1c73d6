/*
 * Lets level scripts activate, wear and unwear boosters through the helper class. Each call looks
 * up the current scene's booster manager anew, so nothing is held from one level to the next, and
 * a missing scene or manager ends in an exception that names the script method.
 */
#include "scripting/BoosterBindings.h"

#include <stdexcept>
#include <string>

#include "gameplay/BoosterWindow.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;

CGameBoosterManager& Boosters(const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    CGameBoosterManager* manager = scene->GetBoosterManager();
    if (!manager) throw std::runtime_error(std::string(method) + ": the level has no booster manager");
    return *manager;
}

// The window presents the booster in the scene's windows layer, then it becomes available.
void ActivateBooster(CGameLuaHelper*, const std::string& id) {
    // Comes first because it throws without a level: past it the current scene is known to exist,
    // so the layer lookup below can dereference it, and a failure leaves the shared window
    // untouched.
    CGameBoosterManager& manager = Boosters("ActivateBooster");
    CBoosterWindow* window = CBoosterWindow::GetShared();
    window->ShowBooster(id);
    QVX::stratum::ui::CBaseWidget* layer = CSceneDuskmoor::GetCurrent()->GetWindowsLayer();
    if (layer && window->GetParent() != layer) {
        // The shared window can still hang under another parent and has to leave it before it
        // joins this layer.
        if (QVX::stratum::ui::CBaseWidget* parent = window->GetParent()) parent->RemoveChild(window);
        layer->AddChild(window);
    }
    // Its open sound, when the layout gives one, plays with the show.
    window->Show();
    manager.ActivateBooster(id);
}

void WearBooster(CGameLuaHelper*, const std::string& id) { Boosters("WearBooster").WearBooster(id); }

void UnwearBooster(CGameLuaHelper*, const std::string& id) { Boosters("UnwearBooster").UnwearBooster(id); }

}  // namespace

void RegisterBoosterBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Method("ActivateBooster", &ActivateBooster)
        .Method("UnwearBooster", &UnwearBooster)
        .Method("WearBooster", &WearBooster);
}
