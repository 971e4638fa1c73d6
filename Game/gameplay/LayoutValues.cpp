/*
 * Fills a store from a layout file through the shared resource cache; without a cache it reports
 * and leaves the store untouched.
 */
#include "gameplay/LayoutValues.h"

#include "core/EngineServices.h"
#include "core/ValuesStore.h"

bool LoadLayoutValues(const std::string& path, QVX::CValuesStore& values, const std::string& withoutThem) {
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) {
        QVX::SEngineServices::ReportMissing("resource cache", withoutThem);
        return false;
    }
    values.LoadFromFile(path, *cache);
    return true;
}
