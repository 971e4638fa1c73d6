#pragma once
// The game application a level fuzz target runs in: made once for the process, with the engine's
// widget types, the persons, the test objects and the game's object types registered. The
// target sets its configuration values in configure before anything reads them.
#include <functional>

#include "../support/LevelTestSupport.h"
#include "core/GameApplication.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"

inline QVX::CGameApplication& FuzzGameApplication(const std::function<void(QVX::CValuesStore&)>& configure) {
    static QVX::CGameApplication* app = [&] {
        auto* made = new QVX::CGameApplication();
        made->GetConfigStore().SetInt("morvane_version", 4);
        configure(made->GetConfigStore());
        QVX::g_pApplication = made;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        level_test::RegisterTestObjects();
        RegisterObjectTypes();
        return made;
    }();
    return *app;
}
