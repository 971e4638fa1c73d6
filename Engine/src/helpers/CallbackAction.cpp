/*
 * Runs a stored function once per pass: Start and Finish both go through Fire, and a shared flag
 * lets only the first of them call it. Reset clears that flag, so the function can run again.
 */
#include "helpers/CallbackAction.h"

#include <utility>

namespace QVX::stratum::helpers {

CCallbackAction::CCallbackAction(Callback callback) : m_callback(std::move(callback)) {}

CCallbackAction::CCallbackAction(ValueCallback callback, int32_t value)
    : m_valueCallback(std::move(callback)), m_value(value) {}

CCallbackAction* CCallbackAction::Create(Callback callback) { return new CCallbackAction(std::move(callback)); }

CCallbackAction* CCallbackAction::Create(ValueCallback callback, int32_t value) {
    return new CCallbackAction(std::move(callback), value);
}

void CCallbackAction::Start() {
    CBaseAction::Start();
    Fire();
}

void CCallbackAction::Finish() { Fire(); }

void CCallbackAction::Reset() {
    CBaseAction::Reset();
    m_fired = false;
}

void CCallbackAction::Fire() {
    // Marked before the call, so a callback that finishes its own queue does not come back here.
    if (m_fired) return;
    m_fired = true;
    // An empty callback of either kind is skipped, yet the action still counts as fired.
    if (m_callback)
        m_callback();
    else if (m_valueCallback)
        m_valueCallback(m_value);
}

}  // namespace QVX::stratum::helpers
