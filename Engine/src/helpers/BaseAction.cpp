/*
 * Keeps the clocks shared by timed actions: one timer for the delay, one for the tween itself.
 * Derived classes set the times and curve first, then advance the elapsed time and read the eased
 * value from it.
 */
#include "helpers/BaseAction.h"

#include <string>

#include "core/Logger.h"

namespace QVX::stratum::helpers {

namespace {
// One hook serves all actions; setting another replaces it.
CBaseAction::DestroyHook g_destroyHook = nullptr;
}  // namespace

CBaseAction::~CBaseAction() {
    // Derived parts are already destroyed here, so the hook may rely only on the base part.
    if (g_destroyHook) g_destroyHook(this);
}

void CBaseAction::SetDestroyHook(DestroyHook hook) { g_destroyHook = hook; }

void CBaseAction::Start() {
    m_delayTimer = 0.0f;
    m_started = true;
}

void CBaseAction::Reset() {
    m_delayPassed = false;
    m_started = false;
    m_delayTimer = 0.0f;
    m_elapsed = 0.0f;
    m_delay = m_initialDelay < 0.0f ? m_duration : m_initialDelay;
}

void CBaseAction::AdvanceDelayTimer(float seconds) {
    m_delayTimer += seconds;
    // With delay 0.5, the second frame of 0.25 seconds passes it.
    if (m_delayTimer >= m_delay) m_delayPassed = true;
}

void CBaseAction::InitTimes(float duration, float delay) {
    m_duration = duration;
    if (delay < 0.0f) delay = duration;
    m_delay = delay;
    m_initialDelay = delay;
}

void CBaseAction::InitModifier(int32_t modifier) {
    m_modifier = modifier;
    m_easing = SelectEasing(modifier);
    if (modifier < 0 || modifier > 20)
        GetLog().WriteError("easing modifier " + std::to_string(modifier) + " names no curve; the tween runs linear");
}

bool CBaseAction::AdvanceElapsed(float seconds) {
    // Refusing a zero duration also keeps callers from dividing by it in Ease.
    if (m_duration == 0.0f) return false;
    m_elapsed += seconds;
    if (m_elapsed > m_duration) m_elapsed = m_duration;
    if (m_elapsed < 0.0f) m_elapsed = 0.0f;
    return true;
}

float CBaseAction::Ease(float begin, float change) const {
    if (m_easing) return m_easing(m_elapsed, begin, change, m_duration);
    // Begin 50, change 200, one second of four gives 100.
    return change * m_elapsed / m_duration + begin;
}

void CBaseAction::ReportMissingTarget(const char* className) {
    GetLog().WriteError(std::string(className) + " has no target; it does nothing and ends at once");
}

}  // namespace QVX::stratum::helpers
