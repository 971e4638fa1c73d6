#pragma once

namespace QVX::platform {

// A video clip's clock. The default one advances by the time steps the clip is updated with;
// an audio output replaces it with one that follows the sound actually played.
class TheoraTimer {
public:
    virtual ~TheoraTimer() = default;
    // Seconds since the first frame.
    virtual float GetTime() const { return m_time; }
    // Moves on by seconds x speed unless paused.
    virtual void AdvanceClock(float seconds);
    virtual void PauseClock() { m_paused = true; }
    virtual void ResumeClock() { m_paused = false; }
    virtual bool IsPaused() const { return m_paused; }
    virtual void StopClock() {}
    virtual void SetSpeed(float speed) { m_speed = speed; }
    virtual float GetSpeed() const { return m_speed; }
    virtual void SeekClock(float time) { m_time = time; }

protected:
    float m_time = 0.0f;
    float m_speed = 1.0f;
    bool m_paused = false;
};

}  // namespace QVX::platform
