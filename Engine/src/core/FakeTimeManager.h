#pragma once
#include "core/TimeManager.h"

namespace QVX {

// A clock that moves only when told, for frame-loop tests and replays.
class CFakeTimeManager : public CTimeManager {
public:
    explicit CFakeTimeManager(double startMs = 1000.0) : m_now(startMs) {}

    double GetTime() override { return m_now; }
    void Advance(double ms) { m_now += ms; }

private:
    double m_now;
};

}  // namespace QVX
