/*
 * Keeps callbacks by event type and group, and calls them by ascending group, then in the order
 * they were added.
 */
#include "core/EventDispatcher.h"

namespace QVX {

void CEventDispatcher::AddEventListener(int type, Listener listener, uint32_t group) {
    // Calling an empty std::function throws, so one is turned away here and DispatchEvent need not
    // test.
    if (!listener) return;
    if (!m_listeners) m_listeners = std::make_unique<ListenerMap>();
    (*m_listeners)[type][group].push_back(std::move(listener));
}

void CEventDispatcher::RemoveEventListeners(int type) {
    // Drops the listeners of this type in every group.
    if (m_listeners) m_listeners->erase(type);
}

bool CEventDispatcher::HasEventListeners(int type) const { return m_listeners && m_listeners->count(type) != 0; }

void CEventDispatcher::DispatchEvent(const CEvent& event) {
    if (!m_listeners) return;
    auto it = m_listeners->find(event.type);
    if (it == m_listeners->end()) return;
    // A listener may register or drop listeners of this very key; call a copy.
    const auto groups = it->second;
    for (const auto& [group, listeners] : groups)
        for (const auto& listener : listeners) listener(event);
}

}  // namespace QVX
