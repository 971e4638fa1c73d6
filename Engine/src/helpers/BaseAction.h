#pragma once
#include <cstdint>

#include "helpers/Easing.h"

namespace QVX::stratum::helpers {

class CActionQueue;

// One timed change of one thing. Actions do not run by themselves: a queue starts them, feeds
// them the frame time and uses their delay to decide when the actions behind them may start.
class CBaseAction {
public:
    // A bare action: all times 0, no curve; it does nothing and ends at once.
    CBaseAction() = default;
    // Tells the destroy hook first, so whoever keeps a handle to the action can drop it.
    virtual ~CBaseAction();
    CBaseAction(const CBaseAction&) = delete;
    CBaseAction& operator=(const CBaseAction&) = delete;

    virtual void Start();
    // Jumps to the end state; the queue's Stop and SkipAction call it.
    virtual void Finish() {}
    // Makes the action ready to run again, as a repeating queue needs it.
    virtual void Reset();
    virtual bool IsEnded() { return true; }
    virtual void Update(float seconds) { (void)seconds; }

    // Adds the frame time to the delay timer and marks the delay passed once it is reached.
    void AdvanceDelayTimer(float seconds);

    float GetDelayTimer() const { return m_delayTimer; }
    float GetDelay() const { return m_delay; }
    float GetInitialDelay() const { return m_initialDelay; }
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }
    int32_t GetModifier() const { return m_modifier; }
    const EasingFunction& GetEasingFunction() const { return m_easing; }
    bool IsDelayPassed() const { return m_delayPassed; }
    // True once a queue or a widget took the action over; such an owner deletes it.
    bool HasOwner() const { return m_owner != nullptr || m_holder != nullptr; }
    // Set by whoever keeps the action as a callback and deletes it itself (a sprite, a clip).
    void SetHolder(const void* holder) { m_holder = holder; }
    const void* GetHolder() const { return m_holder; }

    // Called by every action's destructor; the scripting layer turns its handles dead with it.
    using DestroyHook = void (*)(CBaseAction* action);
    static void SetDestroyHook(DestroyHook hook);
    bool IsStarted() const { return m_started; }

protected:
    // Stores the times as every timed constructor does: a negative delay becomes the duration,
    // so the next action of a queue starts when this one has run its time.
    void InitTimes(float duration, float delay);
    // Stores the modifier and selects its curve.
    void InitModifier(int32_t modifier);
    // Adds the frame time to the tween clock, up to the duration; false for a zero-length
    // tween, which Update leaves alone.
    bool AdvanceElapsed(float seconds);
    bool IsTweenEnded() const { return m_elapsed >= m_duration; }
    // The curve at the current time; a modifier without a curve runs linear.
    float Ease(float begin, float change) const;

    // A tween without a target (a nil from a script) is reported and left with all times 0.
    static void ReportMissingTarget(const char* className);

    float m_delayTimer = 0.0f;
    float m_delay = 0.0f;
    float m_initialDelay = 0.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    int32_t m_modifier = 0;
    EasingFunction m_easing;
    bool m_delayPassed = false;
    bool m_started = false;

private:
    friend class CActionQueue;
    // The queue that owns the action, so it is never owned (and deleted) twice.
    const CActionQueue* m_owner = nullptr;
    const void* m_holder = nullptr;
};

}  // namespace QVX::stratum::helpers
