/*
 * Publishes one resource record through an atomic pointer, with an empty record as the fallback.
 * Only the pointer is stored, so an installed record must outlive its use.
 */
#include "ui/WidgetResources.h"

#include <atomic>

#include "core/EditionMap.h"

namespace QVX::stratum::ui {

namespace {
std::atomic<const SWidgetResources*> g_resources{nullptr};
const SWidgetResources g_none;
}  // namespace

void SWidgetResources::Set(const SWidgetResources* resources) { g_resources.store(resources); }

const SWidgetResources& SWidgetResources::Get() {
    const SWidgetResources* resources = g_resources.load();
    return resources ? *resources : g_none;
}

std::string SWidgetResources::GetRealPath(const std::string& path) const {
    return editions ? editions->GetRealPath(path) : path;
}

}  // namespace QVX::stratum::ui
