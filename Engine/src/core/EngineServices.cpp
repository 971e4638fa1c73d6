/*
 * Keeps the one installed service record and stands in for services that are absent. Get falls
 * back to an empty record, so callers test single pointers and not the record. What they lack goes
 * to ReportMissing, which logs each distinct message once until the next Install clears the list.
 */
#include "core/EngineServices.h"

#include <atomic>
#include <mutex>
#include <set>

#include "core/EditionMap.h"
#include "core/Logger.h"
#include "core/SoundManager.h"

namespace QVX {

namespace {

std::atomic<const SEngineServices*> g_services{nullptr};
const SEngineServices g_none;

// The loader thread loads layouts too, hence the lock.
std::mutex g_reportedMutex;
std::set<std::string> g_reported;
// A hostile layout naming thousands of images must not grow the list without end.
constexpr size_t kMaxReports = 1000;
bool g_reportsFull = false;

}  // namespace

void SEngineServices::Install(const SEngineServices* services) {
    {
        std::lock_guard<std::mutex> lock(g_reportedMutex);
        g_reported.clear();
        g_reportsFull = false;
    }
    // This store pairs with the acquire load in Get: a thread that sees the new pointer also sees
    // the fields filled in before Install.
    g_services.store(services);
}

const SEngineServices& SEngineServices::Get() {
    const SEngineServices* services = g_services.load(std::memory_order_acquire);
    return services ? *services : g_none;
}

std::string SEngineServices::GetRealPath(const std::string& path) const {
    return editions ? editions->GetRealPath(path) : path;
}

Vector SEngineServices::GetCanvasSize(const char* without) const {
    if (canvasSize) return *canvasSize;
    ReportMissing("canvas size", without);
    return Vector();
}

void SEngineServices::ReportMissing(const std::string& service, const std::string& what) {
    const std::string message = "no " + service + ": " + what;
    {
        std::lock_guard<std::mutex> lock(g_reportedMutex);
        if (g_reported.count(message)) return;
        // Known messages have already returned above, so a full list turns away new ones only,
        // with a single closing notice.
        if (g_reported.size() >= kMaxReports) {
            if (!g_reportsFull) GetLog().WriteError("further missing services are not reported");
            g_reportsFull = true;
            return;
        }
        g_reported.insert(message);
    }
    // Logged after the lock is released, so slow output does not hold up other reporting threads.
    GetLog().WriteError(message);
}

void SEngineServices::PlaySound(const std::string& name) {
    if (CSoundManager* sounds = Get().sounds)
        sounds->Play(name);
    else
        ReportMissing("sound service", "'" + name + "' not played");
}

}  // namespace QVX
