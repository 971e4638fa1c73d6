/*
 * Each reader starts from the fallback and passes it by reference to the store's getter, which
 * puts the configured value in it; with no configuration loaded the getter is skipped and the
 * fallback comes back.
 */
#include "gameplay/GameConfig.h"

#include "core/GameApplication.h"
#include "core/ValuesStore.h"

bool ConfigBool(const std::string& id, bool fallback) {
    bool value = fallback;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetBool(id, value);
    return value;
}

int ConfigInt(const std::string& id, int fallback) {
    int value = fallback;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetInt(id, value);
    return value;
}

float ConfigFloat(const std::string& id, float fallback) {
    float value = fallback;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetFloat(id, value);
    return value;
}
