#pragma once

namespace QVX {

// The frame clock, in milliseconds of a monotonic clock.
class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    // Starts the interval and seeds the 15-bit random source from the clock.
    virtual void Init() = 0;
    // Seconds since the interval start; the interval restarts now.
    virtual double GetDeltaSeconds() = 0;
    virtual double GetTime() = 0;
    // Milliseconds since the interval start.
    virtual double GetElapsed() = 0;
};

// On the 64-bit steady clock, so there is no wrap-around to mend.
class CTimeManager : public ITimeManager {
public:
    void Init() override;
    double GetDeltaSeconds() override;
    double GetTime() override;
    double GetElapsed() override;

protected:
    double m_intervalStart = 0.0;
};

}  // namespace QVX
