#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/Vector.h"

namespace QVX::stratum::ui {
class CBaseWidget;
}

namespace QVX {

// One event delivered by a dispatcher; widgets fill type, sender, position and value.
struct CEvent {
    int type = 0;
    stratum::ui::CBaseWidget* sender = nullptr;
    Vector position;
    int value = 0;
    uint32_t words[2] = {0, 0};
    float factor = 0.0f;
    Vector mousePosition;

    CEvent() = default;
    explicit CEvent(int eventType) : type(eventType) {}
};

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
    std::map<int, std::map<uint32_t, std::vector<Listener>>> m_listeners;
};

}  // namespace QVX
