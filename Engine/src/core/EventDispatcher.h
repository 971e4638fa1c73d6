#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>

#include "core/Event.h"

namespace QVX {

// Listeners by event type; within a type, in groups ordered by group key, each group in the
// order its listeners were added.
class CEventDispatcher {
public:
    using Listener = std::function<void(const CEvent&)>;
    using Groups = std::map<uint32_t, std::list<Listener>>;

    void AddListener(int type, uint32_t group, Listener listener);
    void RemoveListeners(int type);
    bool HasListeners(int type) const;
    // A type without listeners does nothing.
    void DispatchEvent(const CEvent& event) const;

private:
    std::map<int, Groups> m_listeners;
};

}  // namespace QVX
