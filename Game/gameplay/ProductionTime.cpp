/*
 * Reads one configuration number and lets it through only when a caller can divide by it;
 * otherwise the default is returned.
 */
#include "gameplay/ProductionTime.h"

#include <atomic>
#include <cmath>
#include <string>

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"

float ConfiguredProductionTime() {
    static std::atomic<bool> reported{false};
    float seconds = 0.0f;
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    const bool given = config && config->HasFloat("building_production_time");
    if (given) config->GetFloat("building_production_time", seconds);
    // The finite test turns away NaN and infinity, the second 0 and negatives: 12.5 passes, -5
    // gives the default.
    if (given && std::isfinite(seconds) && seconds > 0.0f) return seconds;
    // exchange returns the old value, so of several threads arriving together just one writes the
    // message.
    if (!reported.exchange(true)) {
        const std::string why = given ? "is not a positive number" : "is missing from the configuration";
        QVX::GetLog().WriteError("\"building_production_time\" " + why + " - " +
                                 std::to_string(static_cast<int>(kDefaultProductionTime)) + " s is used");
    }
    return kDefaultProductionTime;
}
