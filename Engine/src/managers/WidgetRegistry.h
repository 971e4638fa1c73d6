#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "ui/WidgetOwner.h"

namespace QVX::stratum::managers {

// Owns every widget: creators register them, Destroy queues them, and Flush deletes them after
// the frame was drawn. Locked, because the preloader's loader thread creates widgets while the
// main thread releases and deletes them.
class CWidgetRegistry : public ui::IWidgetOwner {
public:
    // Created on first use and kept for the whole run; installs itself as the widgets' owner.
    static CWidgetRegistry& GetInstance();

    CWidgetRegistry(const CWidgetRegistry&) = delete;
    CWidgetRegistry& operator=(const CWidgetRegistry&) = delete;

    // Appends a new widget to the live list; a widget already known is not entered twice.
    void Register(ui::CBaseWidget* widget) override;
    // Moves a live widget to the end of the delete queue; any other widget is left alone.
    void Release(ui::CBaseWidget* widget) override;
    // Deletes the queued widgets (persistent ones are only dropped), then runs the flush callback.
    void Flush();
    // Run after a flush that had work, so the resources the deleted widgets gave back can be freed.
    void SetFlushCallback(std::function<void()> callback);

    // Called for every widget Flush deletes, just before; the scripting layer turns its handles dead.
    using DeletionHook = void (*)(ui::CBaseWidget* widget);
    void SetDeletionHook(DeletionHook hook) { m_deletionHook = hook; }

    bool IsLive(const ui::CBaseWidget* widget) const;
    // A number the live widget keeps for its whole life and no other widget ever gets; 0 when it
    // is not live. Whoever keeps a pointer across frames compares it, since a new widget may be
    // made at a freed one's address.
    uint64_t GetSerial(const ui::CBaseWidget* widget) const;
    size_t GetLiveCount() const;
    size_t GetQueuedCount() const;

private:
    CWidgetRegistry() = default;
    ~CWidgetRegistry() override = default;

    mutable std::mutex m_mutex;
    std::list<ui::CBaseWidget*> m_live;
    std::unordered_map<const ui::CBaseWidget*, std::list<ui::CBaseWidget*>::iterator> m_liveIndex;
    std::unordered_map<const ui::CBaseWidget*, uint64_t> m_serials;
    uint64_t m_nextSerial = 0;
    std::deque<ui::CBaseWidget*> m_deleteQueue;
    std::unordered_set<const ui::CBaseWidget*> m_queued;
    std::function<void()> m_flushCallback;
    DeletionHook m_deletionHook = nullptr;
};

}  // namespace QVX::stratum::managers
