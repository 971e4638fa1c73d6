/*
 * Measures frame time from one stored interval start, which Init sets before the first delta is
 * asked for.
 */
#include "core/TimeManager.h"

#include <chrono>

#include "core/Random.h"

namespace QVX {

void CTimeManager::Init() {
    m_intervalStart = GetTime();
    // Goes through long long because converting a double too large for unsigned is undefined,
    // while integer narrowing wraps.
    SeedRand15(static_cast<unsigned>(static_cast<long long>(m_intervalStart)));
}

double CTimeManager::GetDeltaSeconds() {
    const double elapsed = GetElapsed();
    m_intervalStart = GetTime();
    return elapsed * 0.001;
}

double CTimeManager::GetTime() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double CTimeManager::GetElapsed() { return GetTime() - m_intervalStart; }

}  // namespace QVX
