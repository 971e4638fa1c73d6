#include "managers/WidgetRegistry.h"

#include "ui/BaseWidget.h"

namespace QVX::stratum::managers {

CWidgetRegistry& CWidgetRegistry::GetInstance() {
    // Never destroyed: widgets still live at exit stay reachable instead of being deleted
    // after the services they use are gone.
    static CWidgetRegistry* instance = [] {
        auto* registry = new CWidgetRegistry();
        ui::SetWidgetOwner(registry);
        return registry;
    }();
    return *instance;
}

namespace {
// Installed before main in every program that links the registry, so no widget is made unowned.
[[maybe_unused]] const bool g_installed = (CWidgetRegistry::GetInstance(), true);
}  // namespace

void CWidgetRegistry::Register(ui::CBaseWidget* widget) {
    if (!widget) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entered twice, a widget would be deleted twice.
    if (m_liveIndex.count(widget) || m_queued.count(widget)) return;
    m_live.push_back(widget);
    m_liveIndex.emplace(widget, std::prev(m_live.end()));
    m_serials[widget] = ++m_nextSerial;
}

void CWidgetRegistry::Release(ui::CBaseWidget* widget) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_liveIndex.find(widget);
    if (it == m_liveIndex.end()) return;
    m_live.erase(it->second);
    m_liveIndex.erase(it);
    m_serials.erase(widget);
    m_deleteQueue.push_back(widget);
    m_queued.insert(widget);
}

void CWidgetRegistry::Flush() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_deleteQueue.empty()) return;
    }
    for (;;) {
        ui::CBaseWidget* widget = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_deleteQueue.empty()) break;
            widget = m_deleteQueue.front();
            m_deleteQueue.pop_front();
            m_queued.erase(widget);
        }
        // Deleted outside the lock: the destructor releases children and runs callbacks that
        // may take other locks the loader thread holds while it registers widgets.
        // A persistent widget lives on and stays owned, so a later Destroy (once it is no longer
        // persistent) still deletes it.
        if (widget->IsPersistent()) {
            Register(widget);
            continue;
        }
        if (m_deletionHook) m_deletionHook(widget);
        DeleteWidget(widget);
    }
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_flushCallback;
    }
    if (callback) callback();
}

void CWidgetRegistry::SetFlushCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flushCallback = std::move(callback);
}

bool CWidgetRegistry::IsLive(const ui::CBaseWidget* widget) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveIndex.count(widget) != 0;
}

uint64_t CWidgetRegistry::GetSerial(const ui::CBaseWidget* widget) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_serials.find(widget);
    return it == m_serials.end() ? 0 : it->second;
}

size_t CWidgetRegistry::GetLiveCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live.size();
}

size_t CWidgetRegistry::GetQueuedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deleteQueue.size();
}

}  // namespace QVX::stratum::managers
