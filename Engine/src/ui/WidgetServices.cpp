/*
 * Holds one installed service provider in an atomic pointer; Get returns null while none is set.
 */
#include "ui/WidgetServices.h"

#include <atomic>

namespace QVX::stratum::ui {

namespace {
std::atomic<IWidgetServices*> g_services{nullptr};
}

void IWidgetServices::Set(IWidgetServices* services) { g_services.store(services); }

IWidgetServices* IWidgetServices::Get() { return g_services.load(); }

}  // namespace QVX::stratum::ui
