#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {

class CBaseAction;

// What a queue does when its pending list runs empty.
enum RepeatType : int32_t {
    RepeatType_None = 0,
    RepeatType_Count = 1,
    RepeatType_Unlimited = 2,
    RepeatType_PingPong = 3,
    RepeatType_PingPongCount = 4,
};

// A widget that plays a list of timed actions. It runs only while it stands in the tree, as a
// rule as a child of the widget it animates; pausing it is clearing its update flag.
// It owns every action added to it: the repeat list holds them all, the pending list borrows.
class CActionQueue : public ui::CBaseWidget {
public:
    // Constructs, initialises and registers a queue; the caller adds it to a parent.
    static CActionQueue* Create();

    void Init() override;
    ui::ReturnCodes Update(float seconds) override;

    // Appends to the pending and the repeat list; the queue owns the action from then on.
    void AddAction(CBaseAction* action);
    template <class Iterator>
    void AddActions(Iterator first, Iterator last) {
        for (; first != last; ++first) AddAction(*first);
    }
    // Type and count; count n of the counted types gives n + 1 passes, a negative count repeats forever.
    void SetRepeatType(int32_t type, int32_t count);
    void Pause() { SetUpdatable(false); }
    // Finishes and destroys every pending action; the next update applies the end-of-list rule.
    void Stop();
    // Finishes and destroys the front action; null (and the queue finished) when none remain.
    CActionQueue* SkipAction();

    int32_t GetRepeatType() const { return m_repeatType; }
    int32_t GetRepeatCount() const { return m_repeatCount; }
    size_t GetPendingCount() const { return m_pending.size(); }
    // Every action the queue owns.
    size_t GetActionCount() const { return m_repeat.size(); }

protected:
    ~CActionQueue() override;

private:
    friend class ui::CBaseWidget;
    CActionQueue() = default;

    enum class EWalk { Done, Again };
    // Steps 2 to 6 of a frame; Again when an ended action with no delay was removed.
    EWalk Walk(float seconds);
    EWalk RemoveEnded(size_t index);
    void ApplyEndOfList();
    void Refill(bool reversed);
    void FinishQueue();
    // Off both lists and deleted; while an action of this queue runs, deletion waits for it to return.
    void DestroyAction(CBaseAction* action);
    void EndBusy();

    std::deque<CBaseAction*> m_pending;
    std::deque<CBaseAction*> m_repeat;
    int32_t m_repeatType = RepeatType_None;
    int32_t m_repeatCount = 0;
    std::vector<CBaseAction*> m_doomed;
    int32_t m_busy = 0;
    // Bumped whenever Stop or SkipAction take actions away, so a walk in progress stops there.
    uint32_t m_removals = 0;
};

}  // namespace QVX::stratum::helpers
