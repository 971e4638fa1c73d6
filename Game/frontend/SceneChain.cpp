/*
 * Reads the next scene's name from the configuration and changes to it, or to the fallback when
 * the name is of no use.
 */
#include "frontend/SceneChain.h"

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "managers/ScenesManager.h"

void ChangeToConfiguredScene(QVX::stratum::managers::CScenesManager& scenes, const std::string& key,
                             const std::string& fallback) {
    std::string name;
    // Without a configuration store the name stays empty, which leads to the fallback as well.
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString(key, name);
    if (name.empty() || !scenes.HasScene(name)) {
        QVX::GetLog().WriteError("the configuration's \"" + key + "\" " +
                                 (name.empty() ? std::string("names no scene") : "names '" + name + "', which is not registered") +
                                 "; going on to '" + fallback + "'");
        name = fallback;
    }
    scenes.ChangeScene(name);
}
