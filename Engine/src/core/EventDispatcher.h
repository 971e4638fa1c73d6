#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Event.h"

namespace QVX {

// Observers by event key; each key's listeners sit in groups called in group-key order.
class CEventDispatcher {
public:
    using Listener = std::function<void(const CEvent&)>;

    void AddEventListener(int type, Listener listener, uint32_t group = 0);
    void RemoveEventListeners(int type);
    bool HasEventListeners(int type) const;
    // Calls every listener of the event's type; listeners added or removed meanwhile take effect next time.
    void DispatchEvent(const CEvent& event);

protected:
    using ListenerMap = std::map<int, std::map<uint32_t, std::vector<Listener>>>;
    // Made at the first listener: most dispatchers (every widget is one) never get any, and an
    // empty map would take six words of each.
    std::unique_ptr<ListenerMap> m_listeners;
};

}  // namespace QVX
