#pragma once
#include <cstdint>

#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

// A pointer to a widget (or to one of its interfaces) kept across frames without owning it: it
// reads null once the widget was deleted, even when a new widget took the freed address.
template <class T>
class CWidgetRef {
public:
    CWidgetRef() = default;
    explicit CWidgetRef(T* object) { Set(object); }

    // The widget is read while `object` is surely alive; later reads only compare the serial.
    void Set(T* object) {
        m_object = object;
        m_widget = dynamic_cast<const QVX::stratum::ui::CBaseWidget*>(object);
        m_serial = m_widget ? Registry().GetSerial(m_widget) : 0;
        if (m_serial == 0) m_object = nullptr;
    }
    void Reset() { Set(nullptr); }
    T* Get() const {
        if (!m_object || Registry().GetSerial(m_widget) != m_serial) return nullptr;
        return m_object;
    }

private:
    static QVX::stratum::managers::CWidgetRegistry& Registry() {
        return QVX::stratum::managers::CWidgetRegistry::GetInstance();
    }

    T* m_object = nullptr;
    const QVX::stratum::ui::CBaseWidget* m_widget = nullptr;
    uint64_t m_serial = 0;
};
