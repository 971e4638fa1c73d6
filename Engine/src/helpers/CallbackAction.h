#pragma once
#include <functional>

#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Calls a function when the queue reaches it (or when the queue is stopped before that).
class CCallbackAction : public CBaseAction {
public:
    using Callback = std::function<void()>;
    using ValueCallback = std::function<void(int32_t)>;

    explicit CCallbackAction(Callback callback);
    CCallbackAction(ValueCallback callback, int32_t value);
    static CCallbackAction* Create(Callback callback);
    static CCallbackAction* Create(ValueCallback callback, int32_t value);

    void Start() override;
    // Calls the function unless Start already did: a callback that stops its own queue is not run twice.
    void Finish() override;
    void Reset() override;

private:
    void Fire();

    Callback m_callback;
    ValueCallback m_valueCallback;
    int32_t m_value = 0;
    bool m_fired = false;
};

}  // namespace QVX::stratum::helpers
