#pragma once
#include <string>

namespace QVX::stratum::managers {
class CScenesManager;
}

// Changes to the scene the configuration names under key; an empty or unregistered name is
// reported and the chain goes on to fallback.
void ChangeToConfiguredScene(QVX::stratum::managers::CScenesManager& scenes, const std::string& key,
                             const std::string& fallback);
