#include "core/EventDispatcher.h"

namespace QVX {

void CEventDispatcher::AddListener(int type, uint32_t group, Listener listener) {
    m_listeners[type][group].push_back(std::move(listener));
}

void CEventDispatcher::RemoveListeners(int type) { m_listeners.erase(type); }

bool CEventDispatcher::HasListeners(int type) const { return m_listeners.count(type) != 0; }

void CEventDispatcher::DispatchEvent(const CEvent& event) const {
    const auto it = m_listeners.find(event.type);
    if (it == m_listeners.end()) return;
    // A copy: a listener may add or remove listeners while it runs.
    const Groups groups = it->second;
    for (const auto& [key, listeners] : groups)
        for (const auto& listener : listeners)
            if (listener) listener(event);
}

}  // namespace QVX
