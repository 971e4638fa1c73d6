#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace QVX::stratum::ui {
class CBaseWidget;
}

namespace QVX::stratum::managers {

// Owns every widget: creators register them, Destroy queues them, and Flush deletes them after
// the frame was drawn. Locked, because the preloader's loader thread creates widgets while the
// main thread releases and deletes them.
class CWidgetRegistry {
public:
    // Created on first use and kept for the whole run.
    static CWidgetRegistry& GetInstance();

    CWidgetRegistry(const CWidgetRegistry&) = delete;
    CWidgetRegistry& operator=(const CWidgetRegistry&) = delete;

    // Appends a new widget to the live list; a widget already known is not entered twice.
    void Register(ui::CBaseWidget* widget);
    // Moves a live widget to the end of the delete queue; any other widget is left alone.
    void Release(ui::CBaseWidget* widget);
    // Deletes the queued widgets (persistent ones are only dropped), then runs the flush callback.
    void Flush();
    // Run after a flush that had work, so the resources the deleted widgets gave back can be freed.
    void SetFlushCallback(std::function<void()> callback);

    bool IsLive(const ui::CBaseWidget* widget) const;
    size_t GetLiveCount() const;
    size_t GetQueuedCount() const;

private:
    CWidgetRegistry() = default;
    ~CWidgetRegistry() = default;

    mutable std::mutex m_mutex;
    std::list<ui::CBaseWidget*> m_live;
    std::unordered_map<const ui::CBaseWidget*, std::list<ui::CBaseWidget*>::iterator> m_liveIndex;
    std::deque<ui::CBaseWidget*> m_deleteQueue;
    std::unordered_set<const ui::CBaseWidget*> m_queued;
    std::function<void()> m_flushCallback;
};

}  // namespace QVX::stratum::managers
